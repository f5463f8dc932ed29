#pragma once

#include <QAbstractListModel>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include "models/harness/harness_package_records.h"
#include "models/harness/harness_paged_response.h"
#include "velmora/widgets/harness/harness_settings_panel_state.h"

class QButtonGroup;
class QComboBox;
class QLabel;

namespace framework {
class VirtualListView;
}

namespace models {
class HarnessApi;
}

namespace velmora {

class PackageGroupDelegate;

// One stored version of a plugin, skill or scenario package; the index is the kind (0 plugin,
// 1 skill, 2 scenario).
using HarnessPackageRecord = std::variant<models::HarnessPluginPackage, models::HarnessSkillPackage,
                                          models::HarnessScenarioPackage>;

// The record's package id (pluginId, skillId or scenarioId).
std::optional<QString> harnessPackageId(const HarnessPackageRecord& record);

// The versions of one package id, in page order.
struct HarnessPackageVersions {
    QString packageId;
    QList<HarnessPackageRecord> versions;
};

// Versions grouped by package id, "(unknown)" for those without one; ids in plain text order
// (by character codes).
QList<HarnessPackageVersions> groupPackageVersions(const QList<HarnessPackageRecord>& records);

// Runs a package reload with the given filter changes and completes when it has finished.
using HarnessPackageReload = std::function<QCoro::Task<>(HarnessPackageFilterChange)>;

// The package tab's view state and its flows: the selected kind, the filters it last reported,
// each kind's expanded package ids, the filter pickers, the delete flow and the package editor.
// The preflight reaches it through the console. UI thread.
class HarnessPackageRegistryTabState : public QObject {
    Q_OBJECT
public:
    HarnessPackageRegistryTabState(std::shared_ptr<models::HarnessApi> api,
                                   HarnessPackageReload reload, QWidget* view);

    int selectedKind() const { return _selectedKind; }
    void setSelectedKind(int kind);
    const std::optional<qint64>& statusFilter() const { return _statusFilter; }
    const std::optional<QString>& groupFilter() const { return _groupFilter; }
    bool isExpanded(int kind, const QString& packageId) const {
        return _expanded[kind].contains(packageId);
    }
    void toggleExpanded(int kind, const QString& packageId);

    // Sets the group filter ("" or none: all groups) and reloads without awaiting it.
    void chooseGroup(const std::optional<QString>& groupId);
    // "组别过滤" and "状态过滤": radio pickers over `context`; "应用" sets the filter and reloads
    // without awaiting it. They return at once.
    void showGroupPicker(QWidget* context);
    void showStatusPicker(QWidget* context);

    // "确认删除", then the kind's delete and a reload; failures toast "删除失败：<text>".
    QCoro::Task<> confirmDelete(HarnessPackageRecord record);
    // The editor of one version, or of a new version of the selected kind without `record`;
    // saves on "保存" and reloads.
    QCoro::Task<> showPackageEditDialog(std::optional<HarnessPackageRecord> record = {});

Q_SIGNALS:
    void changed();

private:
    HarnessPackageFilterChange currentFilters() const;
    QCoro::Task<> deleteRecord(const HarnessPackageRecord& record);

    std::shared_ptr<models::HarnessApi> _api;
    HarnessPackageReload _reload;
    QWidget* _view;
    int _selectedKind = 0;
    std::optional<qint64> _statusFilter;
    std::optional<QString> _groupFilter;
    std::array<QSet<QString>, 3> _expanded;
};

// The package cards of the selected kind as list rows; a card's expansion lives in the tab
// state.
class HarnessPackageGroupModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setGroups(QList<HarnessPackageVersions> groups);
    const HarnessPackageVersions& group(int row) const { return _groups[row]; }
    // The row's content changed outside the model (its expansion).
    void touch(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<HarnessPackageVersions> _groups;
    QHash<QString, quint64> _revisions;
    quint64 _generation = 0;
};

// "包管理": the plugin, skill and scenario packages of the registry, one kind at a time, one card
// per package id with a row per version. UI thread.
class HarnessPackageRegistryTab : public QWidget {
    Q_OBJECT
public:
    HarnessPackageRegistryTab(std::shared_ptr<models::HarnessApi> api, HarnessPackageReload reload,
                              QWidget* parent = nullptr);
    ~HarnessPackageRegistryTab() override;

    HarnessPackageRegistryTabState* state() const { return _state; }
    HarnessPackageGroupModel* model() const { return _model; }
    framework::VirtualListView* list() const { return _list; }

    void setPages(
        const std::optional<models::HarnessPagedResponse<models::HarnessPluginPackage>>& plugins,
        const std::optional<models::HarnessPagedResponse<models::HarnessSkillPackage>>& skills,
        const std::optional<models::HarnessPagedResponse<models::HarnessScenarioPackage>>&
            scenarios);

private:
    void redraw();

    HarnessPackageRegistryTabState* _state;
    // Per kind: the loaded records and the page's count, absent before the first load.
    std::array<std::optional<QList<HarnessPackageRecord>>, 3> _records;
    std::array<qint64, 3> _counts{};
    QButtonGroup* _segments;
    QComboBox* _groups;
    QLabel* _count;
    QLabel* _empty;
    HarnessPackageGroupModel* _model;
    std::unique_ptr<PackageGroupDelegate> _delegate;
    framework::VirtualListView* _list;
};

}  // namespace velmora
