#include "velmora/services/harness_store.h"

#include <QLoggingCategory>
#include <exception>
#include <utility>

#include "framework/config/config.h"
#include "framework/core/errors.h"
#include "framework/core/json/json.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/auth_store.h"
#include "velmora/services/harness_sync_service.h"
#include "velmora/stores/store_logging.h"

namespace velmora {

namespace {

// The product line -2 shares the key of product 3.
int keyProduct(int productLine) { return productLine == -2 ? 3 : productLine; }

}  // namespace

HarnessStore::HarnessStore(std::shared_ptr<HarnessSyncService> syncService,
                           std::shared_ptr<framework::PreferenceStore> preferences, QObject* parent)
    : QObject(parent), _syncService(std::move(syncService)), _preferences(std::move(preferences)) {}

std::optional<QString> HarnessStore::manifestVersion(int languageType) const {
    const auto it = _manifestVersions.constFind(contextKey(languageType));
    if (it == _manifestVersions.constEnd()) return std::nullopt;
    return *it;
}

QString HarnessStore::contextKey(int languageType) const {
    return QStringLiteral("harness_manifest_v1|") +
           QString::number(keyProduct(framework::Config::productLine)) + u'|' + currentMerchant() +
           QStringLiteral("|velmora|") + QString::number(languageType);
}

QString HarnessStore::agentPoliciesCacheKey(const QString& contextKey) {
    return contextKey + QStringLiteral("|agent_policies");
}

QString HarnessStore::currentMerchant() {
    try {
        auto& locator = framework::getIt();
        if (locator.isRegistered<framework::AuthStore>()) {
            const QString merchant = locator.get<framework::AuthStore>()->merchant();
            if (!merchant.isEmpty()) return merchant;
        }
    } catch (const std::exception& e) {
        qCDebug(lcVelmoraStore) << "No signed-in tenant for the harness key:" << e.what();
    }
    return framework::Config::defaultMerchant;
}

QCoro::Task<> HarnessStore::sync(int languageType) {
    if (_syncing) co_return;
    _syncing = true;
    Q_EMIT changed();
    try {
        const QString key = contextKey(languageType);
        ensureContextLoaded(key);
        std::optional<QString> known;
        if (const auto it = _manifestVersions.constFind(key); it != _manifestVersions.constEnd()) {
            known = *it;
        }
        auto running = _syncService->syncManifest(known, false, languageType);
        const models::HarnessSyncSummary summary = co_await std::move(running);
        if (summary.manifestVersion && !summary.manifestVersion->isEmpty()) {
            _manifestVersions.insert(key, *summary.manifestVersion);
            auto persisting = persistContextVersion(key, *summary.manifestVersion);
            co_await std::move(persisting);
        }
        if (!summary.agentPolicies.isEmpty()) {
            _agentPolicies.clear();
            for (const models::HarnessAgentPolicy& policy : summary.agentPolicies) {
                _agentPolicies.insert(policy.agentId, policy);
            }
            auto persisting = persistAgentPolicies(key, summary.agentPolicies);
            co_await std::move(persisting);
        }
    } catch (...) {
        qCCritical(lcVelmoraStore).noquote() << QStringLiteral("Harness sync failed: ") +
                                                    framework::errorText(std::current_exception());
    }
    _syncing = false;
    Q_EMIT changed();
}

void HarnessStore::ensureContextLoaded(const QString& contextKey) {
    if (_loadedContexts.contains(contextKey)) return;
    _loadedContexts.insert(contextKey);
    try {
        const std::optional<QString> version = _preferences->getString(contextKey);
        if (version && !version->isEmpty()) _manifestVersions.insert(contextKey, *version);
        const std::optional<QString> policies =
            _preferences->getString(agentPoliciesCacheKey(contextKey));
        if (policies && !policies->isEmpty()) restoreAgentPolicies(*policies);
    } catch (...) {
        qCWarning(lcVelmoraStore).noquote()
            << QStringLiteral("Failed to load persisted harness context: ") +
                   framework::errorText(std::current_exception());
    }
}

void HarnessStore::restoreAgentPolicies(const QString& text) {
    try {
        const std::optional<framework::Json> decoded = framework::json::tryParse(text.toUtf8());
        if (!decoded || !decoded->is_array()) return;
        // Built aside, so a bad entry leaves the map as it was.
        QMap<QString, models::HarnessAgentPolicy> restored;
        for (const framework::Json& entry : *decoded) {
            if (!entry.is_object()) continue;
            models::HarnessAgentPolicy policy = models::HarnessAgentPolicy::fromJson(entry);
            restored.insert(policy.agentId, std::move(policy));
        }
        _agentPolicies = std::move(restored);
    } catch (...) {
        qCWarning(lcVelmoraStore).noquote()
            << QStringLiteral("Failed to restore harness agent policies from cache: ") +
                   framework::errorText(std::current_exception());
    }
}

QCoro::Task<> HarnessStore::persistContextVersion(QString contextKey, QString version) {
    QString failure;
    try {
        auto writing = _preferences->setString(contextKey, version);
        if (!co_await std::move(writing)) failure = QStringLiteral("the preferences refused it");
    } catch (...) {
        failure = framework::errorText(std::current_exception());
    }
    if (!failure.isEmpty()) {
        qCWarning(lcVelmoraStore).noquote()
            << QStringLiteral("Failed to persist harness manifest version: ") + failure;
    }
}

QCoro::Task<> HarnessStore::persistAgentPolicies(QString contextKey,
                                                 QList<models::HarnessAgentPolicy> policies) {
    QString failure;
    try {
        framework::Json list = framework::Json::array();
        for (const models::HarnessAgentPolicy& policy : policies) list.push_back(policy.toJson());
        auto writing =
            _preferences->setString(agentPoliciesCacheKey(contextKey), framework::json::dump(list));
        if (!co_await std::move(writing)) failure = QStringLiteral("the preferences refused it");
    } catch (...) {
        failure = framework::errorText(std::current_exception());
    }
    if (!failure.isEmpty()) {
        qCWarning(lcVelmoraStore).noquote()
            << QStringLiteral("Failed to persist harness agent policies: ") + failure;
    }
}

}  // namespace velmora
