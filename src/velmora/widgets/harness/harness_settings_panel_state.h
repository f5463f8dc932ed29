#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "models/harness/harness_metrics.h"
#include "models/harness/harness_package_records.h"
#include "models/harness/harness_paged_response.h"
#include "models/harness/harness_release_records.h"
#include "velmora/widgets/harness/harness_clone_language.h"
#include "velmora/widgets/harness/harness_dimension_pickers.h"
#include "velmora/widgets/harness/harness_global_overview_row.h"

namespace models {
class HarnessApi;
}

namespace velmora {

// The console's tabs, in tab-bar order.
enum class HarnessConsoleTab {
    overview,
    releaseCenter,
    publishedReleases,
    observability,
    audit,
    packages
};

// A package reload's filter changes: a filter not given stays; a given empty group id or a given
// absent status clears it.
struct HarnessPackageFilterChange {
    std::optional<std::optional<qint64>> status;
    std::optional<QString> groupId;
};

// Everything the harness console holds while it is shown: the dimension context, the loading
// state, the error text, each tab's last data and the clone progress. Nothing is stored
// locally. Loaders write only their own fields, only after all their requests succeeded, and
// nothing once the state is gone. UI thread.
class HarnessSettingsPanelState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
public:
    HarnessSettingsPanelState(std::shared_ptr<models::HarnessApi> api, int initialProduct,
                              int initialLanguageType, QObject* parent = nullptr);

    const std::shared_ptr<models::HarnessApi>& api() const { return _api; }

    int product() const { return _product; }
    int languageType() const { return _languageType; }
    const QString& layer() const { return _layer; }
    const QString& clientPlatform() const { return _clientPlatform; }
    const QString& executionProfile() const { return _executionProfile; }
    const QString& channel() const { return _channel; }
    HarnessDimensionSelection dimensions() const;
    void setProduct(int product);
    void setLanguageType(int languageType);
    void setLayer(const QString& layer);
    void setChannel(const QString& channel);
    void setDimensions(const HarnessDimensionSelection& selection);

    // Set while at least one load runs.
    bool loading() const { return _runningLoads > 0; }
    // Empty while no error is shown.
    const QString& errorText() const { return _errorText; }

    HarnessConsoleTab currentTab() const { return _currentTab; }
    void setCurrentTab(HarnessConsoleTab tab) { _currentTab = tab; }

    const QList<HarnessGlobalOverviewRow>& overviewRows() const { return _overviewRows; }
    int overviewPairsLoaded() const { return _pairsLoaded; }
    int overviewPairsInLoad() const { return _pairsInLoad; }
    const CloneLanguageProgress& cloneProgress() const { return _cloneProgress; }
    const QString& cloneMessage() const { return _cloneMessage; }
    void setCloneProgress(const CloneLanguageProgress& progress);

    const std::optional<models::HarnessPagedResponse<models::HarnessManifestRelease>>& releasePage()
        const {
        return _releasePage;
    }
    const std::optional<models::HarnessPagedResponse<models::HarnessManifestRelease>>&
    manifestReleasePage() const {
        return _manifestReleases;
    }
    const std::optional<models::HarnessPagedResponse<models::HarnessAuditLog>>& auditPage() const {
        return _auditPage;
    }
    const std::optional<models::HarnessMetricsResponse>& metrics() const { return _metrics; }
    const std::optional<models::HarnessPagedResponse<models::HarnessOperationLog>>& operationPage()
        const {
        return _operations;
    }
    const std::optional<models::HarnessPagedResponse<models::HarnessPluginPackage>>&
    pluginPackagePage() const {
        return _pluginPackages;
    }
    const std::optional<models::HarnessPagedResponse<models::HarnessSkillPackage>>&
    skillPackagePage() const {
        return _skillPackages;
    }
    const std::optional<models::HarnessPagedResponse<models::HarnessScenarioPackage>>&
    scenarioPackagePage() const {
        return _scenarioPackages;
    }

    // The package tab's filters: none shows every status and every group.
    const std::optional<qint64>& packageStatusFilter() const { return _packageStatusFilter; }
    const std::optional<QString>& packageGroupFilter() const { return _packageGroupFilter; }

    // Clears the error, runs the tab's loader and reports its failure by the error text and the
    // toast "加载失败: <text>".
    QCoro::Task<> refresh(HarnessConsoleTab tab);
    QCoro::Task<> refreshCurrentTab() { return refresh(_currentTab); }
    // The global overview, pair by pair.
    QCoro::Task<> loadGlobalOverviewData();
    // The release list of the current context.
    QCoro::Task<> loadReleaseData();
    // The sync metrics of the product, layer and channel and the latest 100 operation logs of
    // the product and layer, stored together.
    QCoro::Task<> loadObservabilityData();
    // Every record of the manifest release table, 200 a page, at most 100 pages.
    QCoro::Task<> loadAllReleaseData();
    // The first 100 entries of the audit log, unfiltered.
    QCoro::Task<> loadAuditData();
    // The first 200 versions of each package kind under the package filters, after `change` is
    // stored (also when a query then fails); the three pages are stored together.
    QCoro::Task<> loadPackageRegistryData(HarnessPackageFilterChange change = {});

Q_SIGNALS:
    void dimensionsChanged();
    void loadingChanged();
    void errorTextChanged();
    void overviewChanged();
    void cloneProgressChanged();
    void releasePageChanged();
    void observabilityChanged();
    void auditPageChanged();
    void manifestReleasesChanged();
    void packagePagesChanged();
    void packageFiltersChanged();

private:
    QCoro::Task<> loaderFor(HarnessConsoleTab tab);
    void setErrorText(const QString& text);
    void endLoad();

    std::shared_ptr<models::HarnessApi> _api;
    int _product;
    int _languageType;
    QString _layer = QStringLiteral("velmora");
    QString _clientPlatform = QStringLiteral("desktop");
    QString _executionProfile = QStringLiteral("full");
    QString _channel = QStringLiteral("stable");
    int _runningLoads = 0;
    QString _errorText;
    HarnessConsoleTab _currentTab = HarnessConsoleTab::overview;
    QList<HarnessGlobalOverviewRow> _overviewRows;
    int _pairsLoaded = 0;
    int _pairsInLoad = 0;
    CloneLanguageProgress _cloneProgress;
    QString _cloneMessage;
    std::optional<models::HarnessPagedResponse<models::HarnessManifestRelease>> _releasePage;
    std::optional<models::HarnessPagedResponse<models::HarnessManifestRelease>> _manifestReleases;
    std::optional<models::HarnessMetricsResponse> _metrics;
    std::optional<models::HarnessPagedResponse<models::HarnessAuditLog>> _auditPage;
    std::optional<models::HarnessPagedResponse<models::HarnessOperationLog>> _operations;
    std::optional<models::HarnessPagedResponse<models::HarnessPluginPackage>> _pluginPackages;
    std::optional<models::HarnessPagedResponse<models::HarnessSkillPackage>> _skillPackages;
    std::optional<models::HarnessPagedResponse<models::HarnessScenarioPackage>> _scenarioPackages;
    std::optional<qint64> _packageStatusFilter;
    std::optional<QString> _packageGroupFilter;
};

}  // namespace velmora
