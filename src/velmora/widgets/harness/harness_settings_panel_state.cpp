#include "velmora/widgets/harness/harness_settings_panel_state.h"

#include <QPointer>
#include <QSet>
#include <algorithm>
#include <tuple>

#include "framework/config/application.h"
#include "framework/platform/await_all.h"
#include "framework/platform/owner_bound.h"
#include "models/api/harness_api.h"
#include "velmora/widgets/harness/harness_dialog.h"
#include "velmora/widgets/harness/harness_settings_utils.h"

namespace velmora {

namespace {

using models::HarnessApi;
using models::HarnessManifestRelease;

const int kOverviewProducts[] = {1, 2, 3};
const char* const kOverviewLayers[] = {"velmora", "dravonis", "quintarel"};
constexpr int kOverviewPairs = 9;

struct OverviewLine {
    const char* platform;
    const char* profile;
};
const OverviewLine kOverviewLines[] = {
    {"desktop", "full"}, {"desktop", "lite"}, {"mobile", "full"}, {"mobile", "lite"}};

template <class T>
int pageCount(const models::HarnessPagedResponse<T>& page) {
    return int(page.total.value_or(page.items.size()));
}

// The loader's outcome as a text, so that the end of a refresh runs for success and failure.
QCoro::Task<std::optional<QString>> loadFailureOf(QCoro::Task<> load) {
    try {
        co_await std::move(load);
    } catch (const std::exception& e) {
        co_return harnessFailureText(e);
    }
    co_return std::nullopt;
}

QCoro::Task<HarnessApi::Page<models::HarnessPolicy>> overviewPolicies(HarnessApi& api, int product,
                                                                      QString layer, QString type,
                                                                      qint64 pageSize) {
    models::QueryHarnessPoliciesRequest request;
    request.product = product;
    request.layer = std::move(layer);
    request.policyType = std::move(type);
    request.pageNo = 1;
    request.pageSize = pageSize;
    QCoro::Task<HarnessApi::Page<models::HarnessPolicy>> query = api.queryHarnessPolicies(request);
    co_return co_await std::move(query);
}

QCoro::Task<HarnessApi::Page<HarnessManifestRelease>> overviewReleases(HarnessApi& api, int product,
                                                                       QString layer,
                                                                       OverviewLine line) {
    models::QueryHarnessReleasesRequest request;
    request.product = product;
    request.layer = std::move(layer);
    request.clientPlatform = QString::fromLatin1(line.platform);
    request.executionProfile = QString::fromLatin1(line.profile);
    request.pageNo = 1;
    request.pageSize = 50;
    QCoro::Task<HarnessApi::Page<HarnessManifestRelease>> query = api.queryHarnessReleases(request);
    co_return co_await std::move(query);
}

void appendOverviewLine(QList<HarnessGlobalOverviewRow>& rows, HarnessGlobalOverviewRow shared,
                        OverviewLine line, const QList<HarnessManifestRelease>& releases,
                        int releaseCount) {
    shared.clientPlatform = QString::fromLatin1(line.platform);
    shared.executionProfile = QString::fromLatin1(line.profile);
    shared.releaseCount = releaseCount;
    const HarnessManifestRelease* latest = nullptr;
    QSet<qint64> languages;
    for (const HarnessManifestRelease& release : releases) {
        if (!latest || release.updatedAt.value_or(0) > latest->updatedAt.value_or(0)) {
            latest = &release;
        }
        if (release.languageType) languages.insert(*release.languageType);
    }
    shared.languageCount = int(languages.size());
    if (latest) {
        shared.latestManifestVersion = latest->manifestVersion;
        shared.latestUpdatedAt = latest->updatedAt;
    }
    rows.append(std::move(shared));
}

}  // namespace

QString resolveOverviewHealth(const HarnessGlobalOverviewRow& row) {
    const int policies = row.pluginPolicyCount + row.skillPolicyCount + row.agentPolicyCount;
    if (policies == 0 && row.releaseCount == 0 && row.namespaceCount == 0) {
        return QStringLiteral("unconfigured");
    }
    if (row.releaseCount == 0 && policies >= 1) return QStringLiteral("risk");
    if (row.namespaceCount == 0 || row.routingRuleCount == 0) return QStringLiteral("warning");
    return row.riskyPolicyCount >= 1 ? QStringLiteral("risk") : QStringLiteral("good");
}

HarnessSettingsPanelState::HarnessSettingsPanelState(std::shared_ptr<models::HarnessApi> api,
                                                     int initialProduct, int initialLanguageType,
                                                     QObject* parent)
    : QObject(parent),
      _api(std::move(api)),
      _product(initialProduct),
      _languageType(initialLanguageType) {}

HarnessDimensionSelection HarnessSettingsPanelState::dimensions() const {
    return {_product, _layer, _clientPlatform, _executionProfile, _channel};
}

void HarnessSettingsPanelState::setProduct(int product) {
    _product = product;
    Q_EMIT dimensionsChanged();
}

void HarnessSettingsPanelState::setLanguageType(int languageType) {
    _languageType = languageType;
    Q_EMIT dimensionsChanged();
}

void HarnessSettingsPanelState::setLayer(const QString& layer) {
    _layer = layer;
    Q_EMIT dimensionsChanged();
}

void HarnessSettingsPanelState::setChannel(const QString& channel) {
    _channel = channel;
    Q_EMIT dimensionsChanged();
}

void HarnessSettingsPanelState::setDimensions(const HarnessDimensionSelection& selection) {
    _product = selection.product;
    _layer = selection.layer;
    _clientPlatform = selection.clientPlatform;
    _executionProfile = selection.executionProfile;
    _channel = selection.channel;
    Q_EMIT dimensionsChanged();
}

void HarnessSettingsPanelState::setCloneProgress(const CloneLanguageProgress& progress) {
    _cloneProgress = progress;
    _cloneMessage = progress.displayMsg();
    Q_EMIT cloneProgressChanged();
}

void HarnessSettingsPanelState::setErrorText(const QString& text) {
    if (_errorText == text) return;
    _errorText = text;
    Q_EMIT errorTextChanged();
}

void HarnessSettingsPanelState::endLoad() {
    _runningLoads = std::max(0, _runningLoads - 1);
    Q_EMIT loadingChanged();
}

QCoro::Task<> HarnessSettingsPanelState::refresh(HarnessConsoleTab tab) {
    setErrorText({});
    ++_runningLoads;
    Q_EMIT loadingChanged();
    QCoro::Task<std::optional<QString>> outcome = loadFailureOf(loaderFor(tab));
    QCoro::Task<> ended =
        framework::bindAwait(this, std::move(outcome), [this](std::optional<QString> failure) {
            if (failure) {
                setErrorText(*failure);
                framework::Application::toast(QStringLiteral("加载失败: ") + *failure);
            }
            endLoad();
        });
    co_await std::move(ended);
}

QCoro::Task<> HarnessSettingsPanelState::loaderFor(HarnessConsoleTab tab) {
    switch (tab) {
        case HarnessConsoleTab::overview:
            return loadGlobalOverviewData();
        case HarnessConsoleTab::releaseCenter:
            return loadReleaseData();
        case HarnessConsoleTab::observability:
            return loadObservabilityData();
        case HarnessConsoleTab::audit:
            return loadAuditData();
        case HarnessConsoleTab::publishedReleases:
            return loadAllReleaseData();
        case HarnessConsoleTab::packages:
            break;
    }
    return loadPackageRegistryData();
}

QCoro::Task<> HarnessSettingsPanelState::loadGlobalOverviewData() {
    const std::shared_ptr<HarnessApi> api = _api;
    // Each pair binds its publication to what is left of the state: `this` may be gone by the
    // next pair.
    const QPointer<HarnessSettingsPanelState> self(this);
    _pairsLoaded = 0;
    _pairsInLoad = kOverviewPairs;
    _overviewRows.clear();
    Q_EMIT overviewChanged();
    QList<HarnessGlobalOverviewRow> collected;
    for (int product : kOverviewProducts) {
        for (const char* layerName : kOverviewLayers) {
            const QString layer = QString::fromLatin1(layerName);
            models::QueryHarnessNamespacesRequest namespaces;
            namespaces.product = product;
            namespaces.layer = layer;
            namespaces.pageNo = 1;
            namespaces.pageSize = 1;
            models::QueryHarnessRoutingRulesRequest rules;
            rules.product = product;
            rules.layer = layer;
            rules.pageNo = 1;
            rules.pageSize = 1;
            QCoro::Task<HarnessApi::Page<models::HarnessNamespace>> nsTask =
                api->queryHarnessNamespaces(namespaces);
            auto pluginTask = overviewPolicies(*api, product, layer, QStringLiteral("plugin"), 100);
            auto skillTask = overviewPolicies(*api, product, layer, QStringLiteral("skill"), 100);
            auto agentTask = overviewPolicies(*api, product, layer, QStringLiteral("agent"), 1);
            QCoro::Task<HarnessApi::Page<models::HarnessRoutingRule>> ruleTask =
                api->queryHarnessRoutingRules(rules);
            auto r0 = overviewReleases(*api, product, layer, kOverviewLines[0]);
            auto r1 = overviewReleases(*api, product, layer, kOverviewLines[1]);
            auto r2 = overviewReleases(*api, product, layer, kOverviewLines[2]);
            auto r3 = overviewReleases(*api, product, layer, kOverviewLines[3]);
            auto all =
                framework::awaitAll(std::move(nsTask), std::move(pluginTask), std::move(skillTask),
                                    std::move(agentTask), std::move(ruleTask), std::move(r0),
                                    std::move(r1), std::move(r2), std::move(r3));
            // Published only while the console is shown; a load without it goes on querying.
            QCoro::Task<> pair = framework::bindAwait(
                self.data(), std::move(all), [this, &collected, product, layer](auto pages) {
                    const auto& [ns, plugins, skills, agents, routing, d0, d1, d2, d3] = pages;
                    HarnessGlobalOverviewRow shared;
                    shared.product = product;
                    shared.layer = layer;
                    shared.namespaceCount = pageCount(ns);
                    shared.pluginPolicyCount = pageCount(plugins);
                    shared.skillPolicyCount = pageCount(skills);
                    shared.agentPolicyCount = pageCount(agents);
                    shared.routingRuleCount = pageCount(routing);
                    shared.riskyPolicyCount = HarnessSettingsUtils::countRiskyCapabilityHints(
                        plugins.items, skills.items);
                    const HarnessApi::Page<HarnessManifestRelease>* lines[] = {&d0, &d1, &d2, &d3};
                    for (int i = 0; i < 4; ++i) {
                        appendOverviewLine(collected, shared, kOverviewLines[i], lines[i]->items,
                                           pageCount(*lines[i]));
                    }
                    QList<HarnessGlobalOverviewRow> sorted = collected;
                    std::stable_sort(
                        sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
                            return std::tie(a.product, a.layer, a.clientPlatform,
                                            a.executionProfile) < std::tie(b.product, b.layer,
                                                                           b.clientPlatform,
                                                                           b.executionProfile);
                        });
                    _pairsLoaded += 1;
                    _overviewRows = std::move(sorted);
                    Q_EMIT overviewChanged();
                });
            co_await std::move(pair);
        }
    }
}

QCoro::Task<> HarnessSettingsPanelState::loadReleaseData() {
    models::QueryHarnessReleasesRequest request;
    request.product = _product;
    request.layer = _layer;
    request.clientPlatform = _clientPlatform;
    request.executionProfile = _executionProfile;
    request.languageType = _languageType;
    request.pageNo = 1;
    request.pageSize = 100;
    QCoro::Task<HarnessApi::Page<HarnessManifestRelease>> query =
        _api->queryHarnessReleases(request);
    QCoro::Task<> stored = framework::bindAwait(
        this, std::move(query), [this](HarnessApi::Page<HarnessManifestRelease> page) {
            _releasePage = std::move(page);
            Q_EMIT releasePageChanged();
        });
    co_await std::move(stored);
}

QCoro::Task<> HarnessSettingsPanelState::loadObservabilityData() {
    models::QueryHarnessMetricsRequest metrics;
    metrics.product = _product;
    metrics.layer = _layer;
    metrics.channel = _channel;
    metrics.granularity = QStringLiteral("day");
    models::QueryHarnessOperationsRequest operations;
    operations.product = _product;
    operations.layer = _layer;
    operations.pageNo = 1;
    operations.pageSize = 100;
    QCoro::Task<models::HarnessMetricsResponse> metricsTask = _api->queryHarnessMetrics(metrics);
    QCoro::Task<HarnessApi::Page<models::HarnessOperationLog>> operationsTask =
        _api->queryHarnessOperations(operations);
    auto both = framework::awaitAll(std::move(metricsTask), std::move(operationsTask));
    QCoro::Task<> stored = framework::bindAwait(this, std::move(both), [this](auto results) {
        _metrics = std::move(std::get<0>(results));
        _operations = std::move(std::get<1>(results));
        Q_EMIT observabilityChanged();
    });
    co_await std::move(stored);
}

QCoro::Task<> HarnessSettingsPanelState::loadAuditData() {
    models::QueryHarnessAuditLogsRequest request;
    request.pageNo = 1;
    request.pageSize = 100;
    QCoro::Task<HarnessApi::Page<models::HarnessAuditLog>> query =
        _api->queryHarnessAuditLogs(request);
    QCoro::Task<> stored = framework::bindAwait(
        this, std::move(query), [this](HarnessApi::Page<models::HarnessAuditLog> page) {
            _auditPage = std::move(page);
            Q_EMIT auditPageChanged();
        });
    co_await std::move(stored);
}

QCoro::Task<> HarnessSettingsPanelState::loadAllReleaseData() {
    constexpr int kPageSize = 200;
    constexpr int kMaxPages = 100;
    const std::shared_ptr<HarnessApi> api = _api;
    const QPointer<HarnessSettingsPanelState> self(this);
    QList<HarnessManifestRelease> collected;
    std::optional<qint64> total;
    for (int pageNo = 1; pageNo <= kMaxPages; ++pageNo) {
        models::QueryHarnessReleasesRequest request;
        request.pageNo = pageNo;
        request.pageSize = kPageSize;
        HarnessApi::Page<HarnessManifestRelease> page =
            co_await api->queryHarnessManifestReleases(request);
        if (!self) co_return;
        if (!total && page.total) total = page.total;
        const qsizetype received = page.items.size();
        collected.append(std::move(page.items));
        if (received == 0 || (total && collected.size() >= *total) || received < kPageSize) break;
    }
    models::HarnessPagedResponse<HarnessManifestRelease> all;
    all.total = total ? *total : qint64(collected.size());
    all.items = std::move(collected);
    _manifestReleases = std::move(all);
    Q_EMIT manifestReleasesChanged();
}

QCoro::Task<> HarnessSettingsPanelState::loadPackageRegistryData(
    HarnessPackageFilterChange change) {
    if (change.status) _packageStatusFilter = *change.status;
    if (change.groupId) {
        _packageGroupFilter = change.groupId->isEmpty() ? std::nullopt : change.groupId;
    }
    if (change.status || change.groupId) Q_EMIT packageFiltersChanged();
    const auto query = [this](auto request) {
        request.groupId = _packageGroupFilter;
        request.status = _packageStatusFilter;
        request.pageSize = 200;
        return request;
    };
    QCoro::Task<HarnessApi::Page<models::HarnessPluginPackage>> plugins =
        _api->queryHarnessPluginPackages(query(models::QueryHarnessPluginPackagesRequest{}));
    QCoro::Task<HarnessApi::Page<models::HarnessSkillPackage>> skills =
        _api->queryHarnessSkillPackages(query(models::QueryHarnessSkillPackagesRequest{}));
    QCoro::Task<HarnessApi::Page<models::HarnessScenarioPackage>> scenarios =
        _api->queryHarnessScenarioPackages(query(models::QueryHarnessScenarioPackagesRequest{}));
    auto all = framework::awaitAll(std::move(plugins), std::move(skills), std::move(scenarios));
    QCoro::Task<> stored = framework::bindAwait(this, std::move(all), [this](auto pages) {
        _pluginPackages = std::move(std::get<0>(pages));
        _skillPackages = std::move(std::get<1>(pages));
        _scenarioPackages = std::move(std::get<2>(pages));
        Q_EMIT packagePagesChanged();
    });
    co_await std::move(stored);
}

}  // namespace velmora
