#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "framework/platform/virtual_list_delegate.h"
#include "velmora/core/registry/namespaced_resources.h"

namespace velmora {

// One row of a debug skill list: a namespace group's header or one skill's card.
struct SkillListRow {
    enum class Kind { groupHeader, skill };
    Kind kind = Kind::skill;
    QString key;
    // Header rows.
    QString namespaceKey;
    int skillCount = 0;
    bool expanded = true;
    // Skill rows.
    SkillInfo skill;
    int callCount = 0;
    std::optional<SkillSourceType> source;
};

// The rows of a debug skill list for a VirtualListView; replaced whole on each rebuild.
class SkillListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setRows(QList<SkillListRow> rows);
    const QList<SkillListRow>& rows() const { return _rows; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<SkillListRow> _rows;
    quint64 _generation = 0;
};

// The widgets of the rows: group headers tapped to fold, skill cards whose test button asks
// for the skill test panel.
class SkillListDelegate : public framework::VirtualListDelegate {
public:
    SkillListDelegate(const SkillListModel& model, std::function<void(const QString&)> onToggle,
                      std::function<void(const QString&)> onTest);

    QWidget* createWidget(int kind, QWidget* parent) override;
    void bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash& state) override;
    void releaseWidget(QWidget* widget, QVariantHash& state) override;
    int estimateHeight(const QModelIndex& index, int width) const override;

private:
    const SkillListModel& _model;
    std::function<void(const QString&)> _onToggle;
    std::function<void(const QString&)> _onTest;
};

// The colour of a namespace: "system:…" blue, "account" purple, "murn:…" green, else grey.
QColor skillNamespaceColour(const QString& namespaceKey);

}  // namespace velmora
