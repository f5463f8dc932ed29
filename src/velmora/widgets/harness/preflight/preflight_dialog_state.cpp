#include "velmora/widgets/harness/preflight/preflight_dialog_state.h"

#include <QTimer>
#include <algorithm>
#include <exception>

#include "framework/platform/owner_bound.h"
#include "models/api/harness_api.h"
#include "velmora/widgets/harness/harness_dialog.h"
#include "velmora/widgets/harness/preflight/preflight_runs.h"
#include "velmora/widgets/harness/widgets/harness_package_registry_tab.h"

namespace velmora {

namespace {

constexpr int kFixRerunDelayMs = 300;

// The run's result, or the failure's text.
struct ServerRunOutcome {
    std::optional<PreflightResult> result;
    QString error;
};

QCoro::Task<ServerRunOutcome> settleRun(QCoro::Task<PreflightResult> run) {
    try {
        // Named: g++ 12 mishandles a co_await inside a braced initialiser.
        PreflightResult result = co_await std::move(run);
        co_return ServerRunOutcome{std::move(result), {}};
    } catch (const std::exception& e) {
        co_return ServerRunOutcome{std::nullopt, harnessFailureText(e)};
    }
}

QCoro::Task<std::optional<QList<models::HarnessManifestRelease>>> settleReleases(
    std::shared_ptr<models::HarnessApi> api, models::QueryHarnessReleasesRequest request) {
    try {
        auto call = api->queryHarnessReleases(std::move(request));
        auto page = co_await std::move(call);
        co_return page.items;
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

std::optional<PreflightAction> actionOfFilter(PreflightFilter filter) {
    switch (filter) {
        case PreflightFilter::all:
            return std::nullopt;
        case PreflightFilter::willInstall:
            return PreflightAction::willInstall;
        case PreflightFilter::skipped:
            return PreflightAction::skipped;
        case PreflightFilter::disabled:
            return PreflightAction::disabled;
        case PreflightFilter::newInstall:
            return PreflightAction::newInstall;
        case PreflightFilter::upgrade:
            return PreflightAction::upgrade;
        case PreflightFilter::noChange:
            return PreflightAction::noChange;
    }
    return std::nullopt;
}

}  // namespace

QString preflightPlatformLabel(const QString& platform) {
    if (platform == u"desktop") return QStringLiteral("🖥 桌面端");
    if (platform == u"mobile") return QStringLiteral("📱 移动端");
    return platform;
}

QString preflightRowKey(const QString& platform, const PreflightPackageItem& item) {
    return platform + u'|' + item.type + u'|' + item.id + u'|' + item.version.value_or(QString());
}

QList<PreflightPackageItem> applyPreflightFilter(const QList<PreflightPackageItem>& items,
                                                 PreflightFilter filter) {
    const std::optional<PreflightAction> action = actionOfFilter(filter);
    if (!action) return items;
    QList<PreflightPackageItem> passed;
    for (const PreflightPackageItem& item : items) {
        if (item.action == *action) passed.append(item);
    }
    return passed;
}

PreflightDialogState::PreflightDialogState(Inputs inputs, QObject* parent)
    : QObject(parent),
      _product(inputs.product),
      _layer(std::move(inputs.layer)),
      _languageType(inputs.languageType),
      _packages(std::move(inputs.packages)),
      _registryState(inputs.registryState),
      _api(std::move(inputs.api)),
      _reloadPackages(std::move(inputs.reloadPackages)) {}

QList<QString> PreflightDialogState::sortedPlatforms() const {
    QList<QString> sorted = _selectedPlatforms;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b) < 0; });
    return sorted;
}

void PreflightDialogState::dropResult() { _result.reset(); }

void PreflightDialogState::setProduct(int product) {
    _product = product;
    dropResult();
    Q_EMIT changed();
}

void PreflightDialogState::setLayer(const QString& layer) {
    _layer = layer;
    dropResult();
    Q_EMIT changed();
}

void PreflightDialogState::setLanguageType(int languageType) {
    _languageType = languageType;
    dropResult();
    Q_EMIT changed();
}

void PreflightDialogState::togglePlatform(const QString& platform) {
    if (_selectedPlatforms.contains(platform))
        _selectedPlatforms.removeAll(platform);
    else
        _selectedPlatforms.append(platform);
    Q_EMIT changed();
}

void PreflightDialogState::setMode(PreflightMode mode) {
    _mode = mode;
    _errorText.reset();
    Q_EMIT changed();
    if (mode == PreflightMode::delta && !_baselines && !_loadingBaselines) loadBaselines();
}

void PreflightDialogState::selectBaseline(const models::HarnessManifestRelease& baseline) {
    _selectedBaseline = baseline;
    Q_EMIT changed();
}

bool PreflightDialogState::canStart() const {
    if (_selectedPlatforms.isEmpty()) return false;
    switch (_mode) {
        case PreflightMode::quick:
            return !_packages.plugins.isEmpty() || !_packages.skills.isEmpty();
        case PreflightMode::accurate:
            return true;
        case PreflightMode::delta:
            return _selectedBaseline.has_value();
    }
    return false;
}

void PreflightDialogState::loadBaselines() {
    _loadingBaselines = true;
    Q_EMIT changed();
    models::QueryHarnessReleasesRequest request;
    request.product = _product;
    request.layer = _layer;
    request.status = 1;
    request.pageSize = 50;
    framework::bindTo(
        this, settleReleases(_api, std::move(request)),
        [this](std::optional<QList<models::HarnessManifestRelease>> releases) {
            _loadingBaselines = false;
            if (releases) {
                _baselines = preflightBaselines(*releases);
                if (_baselines->isEmpty())
                    _selectedBaseline.reset();
                else
                    _selectedBaseline = _baselines->first();
            }
            Q_EMIT changed();
        },
        QStringLiteral("Loading the preflight baselines"));
}

void PreflightDialogState::showResult(PreflightResult result) {
    _result = std::move(result);
    _phase = PreflightPhase::result;
    _filter = PreflightFilter::all;
    _expandedKeys.clear();
    Q_EMIT changed();
}

QCoro::Task<PreflightResult> PreflightDialogState::runOnServer(PreflightMode mode,
                                                               QList<QString> platforms) {
    // Copies: the run outlives nothing it reads, even a dialog closed meanwhile.
    auto api = _api;
    const HarnessLoadedPackages packages = _packages;
    if (mode == PreflightMode::accurate) {
        models::QueryHarnessManifestPreviewRequest request;
        request.product = _product;
        request.layer = _layer;
        request.languageType = _languageType;
        request.platforms = platforms;
        auto call = api->queryHarnessManifestPreview(std::move(request));
        const auto reply = co_await std::move(call);
        co_return mapAccuratePreflight(reply, platforms, packages.plugins, packages.skills);
    }
    if (!_selectedBaseline || !_selectedBaseline->manifestVersion)
        throw std::runtime_error("no baseline chosen");
    models::QueryHarnessManifestDeltaRequest request;
    request.product = _product;
    request.layer = _layer;
    request.languageType = _languageType;
    request.platforms = platforms;
    request.baselineManifestVersion = _selectedBaseline->manifestVersion;
    auto call = api->queryHarnessManifestDelta(std::move(request));
    const auto reply = co_await std::move(call);
    co_return mapDeltaPreflight(reply, platforms, packages.plugins, packages.skills);
}

void PreflightDialogState::runPreflight() {
    if (_selectedPlatforms.isEmpty()) return;
    const QList<QString> platforms = sortedPlatforms();
    if (_mode == PreflightMode::quick) {
        showResult(runQuickPreflight(platforms, _packages.plugins, _packages.skills));
        return;
    }
    if (_mode == PreflightMode::delta && !_selectedBaseline) return;
    const quint64 seq = ++_requestSeq;
    _phase = PreflightPhase::loading;
    _errorText.reset();
    Q_EMIT changed();
    framework::bindTo(
        this, settleRun(runOnServer(_mode, platforms)),
        [this, seq](ServerRunOutcome outcome) {
            if (seq != _requestSeq) return;
            if (outcome.result) {
                showResult(std::move(*outcome.result));
                return;
            }
            _phase = PreflightPhase::config;
            _errorText = outcome.error;
            Q_EMIT changed();
        },
        QStringLiteral("Running the preflight on the server"));
}

void PreflightDialogState::cancelLoading() {
    ++_requestSeq;
    _phase = PreflightPhase::config;
    _errorText.reset();
    Q_EMIT changed();
}

void PreflightDialogState::backToConfig() {
    _phase = PreflightPhase::config;
    dropResult();
    _expandedKeys.clear();
    Q_EMIT changed();
}

void PreflightDialogState::setFilter(PreflightFilter filter) {
    _filter = filter;
    Q_EMIT changed();
}

void PreflightDialogState::toggleExpanded(const QString& key) {
    if (!_expandedKeys.remove(key)) _expandedKeys.insert(key);
    Q_EMIT changed();
}

void PreflightDialogState::fix(const PreflightPackageItem& item) {
    if (!item.sourcePackage) return;
    auto* registry = qobject_cast<HarnessPackageRegistryTabState*>(_registryState.data());
    if (!registry) {
        afterFix();
        return;
    }
    const HarnessPackageRecord record = std::visit(
        [](const auto& package) { return HarnessPackageRecord(package); }, *item.sourcePackage);
    framework::bindTo(
        this, registry->showPackageEditDialog(record), [this] { afterFix(); },
        QStringLiteral("Fixing a package from the preflight"));
}

void PreflightDialogState::afterFix() {
    if (_reloadPackages) _packages = _reloadPackages();
    Q_EMIT changed();
    if (_mode == PreflightMode::quick) {
        runPreflight();
        return;
    }
    QTimer::singleShot(kFixRerunDelayMs, this, [this] { runPreflight(); });
}

}  // namespace velmora
