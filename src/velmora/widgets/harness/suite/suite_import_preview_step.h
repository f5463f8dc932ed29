#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

#include "velmora/widgets/harness/suite/suite_import_operations.h"
#include "velmora/widgets/harness/suite/suite_import_ui.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace framework {
class KeyedCards;
class VirtualListView;
}  // namespace framework

namespace velmora::suite_import {

// The indexes of the diff's items that pass the kind filter ("all": every kind) and then the
// action filter (none: every action), in diff order.
QList<qsizetype> _filteredItems(const QList<models::SuiteImportDiffItem>& items,
                                const QString& kindFilter,
                                std::optional<models::SuiteImportAction> actionFilter);
// "zh-CN" for 1, "en-US" for 2, "lang-<n>" otherwise.
QString _langLabel(qint64 languageType);

// The preview screen: a waiting view while the manifest is read, then the plan as a virtualised
// list under kind and action chips, with the conflict toggles, "全部覆盖"/"全部跳过" and
// expandable policy rows. Its filters and expanded rows live as long as it does; the choices are
// written into the state's plan.
class SuiteImportPreviewStep : public SuiteImportStep {
    Q_OBJECT
public:
    SuiteImportPreviewStep(SharedSuiteImportState state, SuiteStepActions actions, QWidget* parent);
    ~SuiteImportPreviewStep() override;
    void refresh(const SuiteImportFields& fields) override;

    framework::VirtualListView* list() const { return _list; }

private:
    void buildPlanView(const SuiteImportFields& fields);
    void redrawChips(const SuiteImportFields& fields);
    void redrawList(const SuiteImportFields& fields);
    QWidget* buildRow(qsizetype index);
    QWidget* buildPackageRow(const models::SuiteImportDiffItem& item, qsizetype index);
    QWidget* buildPolicyRow(const models::SuiteImportDiffItem& item);
    void setSelected(std::optional<qsizetype> index, bool selected);
    QString rowSignature(const SuiteImportFields& fields, qsizetype index) const;

    SharedSuiteImportState _state;
    SuiteStepActions _actions;
    QStackedWidget* _views;
    QWidget* _plan = nullptr;
    QWidget* _kindChips = nullptr;
    QWidget* _actionChips = nullptr;
    QLabel* _empty = nullptr;
    QLabel* _summary = nullptr;
    QPushButton* _overwriteAll = nullptr;
    QPushButton* _skipAll = nullptr;
    framework::VirtualListView* _list = nullptr;
    std::unique_ptr<framework::KeyedCards> _cards;
    QList<QString> _signatures;
    QString _kindFilter = QStringLiteral("all");
    std::optional<models::SuiteImportAction> _actionFilter;
    QSet<QString> _expanded;
};

}  // namespace velmora::suite_import
