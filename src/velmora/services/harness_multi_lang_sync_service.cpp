#include "velmora/services/harness_multi_lang_sync_service.h"

#include <QHash>
#include <exception>

#include "models/api/harness_api.h"
#include "velmora/services/harness_logging.h"

namespace velmora {

HarnessMultiLangSyncService::HarnessMultiLangSyncService(
    std::shared_ptr<models::HarnessApi> api,
    std::shared_ptr<framework::SharedPreferenceHelper> prefs, HarnessSyncOptions options)
    : _api(api),
      _sync(std::make_unique<HarnessSyncService>(std::move(api), std::move(prefs), nullptr,
                                                 std::move(options))) {}

QCoro::Task<QList<std::pair<int, HarnessLangSyncResult>>>
HarnessMultiLangSyncService::syncManifests(QList<int> languageTypes) {
    QList<int> distinct;
    for (int type : languageTypes) {
        if (!distinct.contains(type)) distinct.append(type);
    }
    QList<std::pair<int, HarnessLangSyncResult>> results;
    if (distinct.isEmpty()) co_return results;

    const models::QueryHarnessManifestRequest single =
        _sync->buildManifestRequest(std::nullopt, distinct.first());
    models::QueryHarnessManifestByLanguagesRequest request;
    request.product = single.product;
    request.layer = single.layer;
    request.clientPlatform = single.clientPlatform;
    request.executionProfile = single.executionProfile;
    for (int type : distinct) request.languageTypes.append(type);
    request.deviceId = single.deviceId;
    request.capabilities = single.capabilities;
    request.appVersion = single.appVersion;
    request.merchant = single.merchant;
    request.channel = single.channel;

    models::HarnessMultiLangManifestResponse response;
    try {
        auto querying = _api->queryHarnessManifestByLanguages(request);
        response = co_await querying;
    } catch (const std::exception& e) {
        qCCritical(lcVelmoraHarness).noquote()
            << "queryHarnessManifestByLanguages failed" << e.what();
        throw;
    }
    QHash<qint64, models::HarnessManifest> byLanguage;
    for (const models::HarnessManifest& manifest : response.manifests) {
        if (manifest.languageType) byLanguage.insert(*manifest.languageType, manifest);
    }

    for (int type : distinct) {
        if (!byLanguage.contains(type)) {
            qCWarning(lcVelmoraHarness).noquote()
                << QStringLiteral("Multi-lang Harness sync [lang=%1]: missing manifest").arg(type);
            results.append({type, {QStringLiteral("FAILED")}});
            continue;
        }
        auto syncing = _sync->syncSuppliedManifest(type, byLanguage.value(type));
        const models::HarnessSyncSummary summary = co_await syncing;
        qCInfo(lcVelmoraHarness).noquote()
            << QStringLiteral("Multi-lang Harness sync [lang=%1]: result=%2, total=%3/%4/%5")
                   .arg(QString::number(type), summary.result, QString::number(summary.installed),
                        QString::number(summary.skipped), QString::number(summary.failed));
        results.append({type, {summary.result}});
    }
    co_return results;
}

}  // namespace velmora
