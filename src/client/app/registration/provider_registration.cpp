#include "client/app/registration/provider_registration.h"

#include <QLoggingCategory>
#include <memory>

#include "framework/config/config.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/platform/deployment_settings.h"
#include "framework/platform/service_locator.h"
#include "models/api/item_config_api.h"
#include "models/stores/item_store.h"
#include "velmora/core/provider/manager/provider_manager.h"
#include "velmora/core/provider/models/provider_hosts.h"
#include "velmora/stores/provider_store.h"

Q_LOGGING_CATEGORY(lcProviderCredentials, "client.config.credentials")

namespace client {

namespace {

QCoro::Task<> registerProviderServices(framework::ServiceLocator& locator) {
    auto preferences = co_await locator.getAsync<framework::PreferenceStore>();
    auto store = std::make_shared<velmora::ProviderStore>(locator);
    locator.registerSingleton(store);
    // The agent runtime reads the current model through the catalogue.
    locator.registerAlias<velmora::ProviderCatalog, velmora::ProviderStore>();
    auto manager = std::make_shared<velmora::ProviderManager>(store, preferences);
    locator.registerSingleton(manager);
    co_await manager->initialize();
}

// The credential table: provider id → the deployment's initial key, in this order.
QList<QPair<QString, QString>> credentialTable() {
    using framework::DeploymentSettings;
    QList<QPair<QString, QString>> table;
    for (const char* id : {"aliyun", "volcengine", "ombrix"}) {
        table.append(
            {QString::fromLatin1(id), DeploymentSettings::value(QStringLiteral("default_api_key_") +
                                                                QString::fromLatin1(id))});
    }
    const std::optional<QString> fromEnvironment =
        DeploymentSettings::environmentValue(QStringLiteral("BOCHA_API_KEY"));
    const QString bocha = fromEnvironment
                              ? fromEnvironment->trimmed()
                              : DeploymentSettings::value(QStringLiteral("default_api_key_bocha"));
    table.append({QStringLiteral("bocha"), bocha});
    return table;
}

QCoro::Task<> saveSearchKey(velmora::ProviderManager& manager, QString key) {
    if (key.trimmed().isEmpty()) co_return;
    std::optional<QString> failure;
    try {
        co_await manager.saveAPIKey(QStringLiteral("bocha"), key.trimmed());
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (failure) {
        qCCritical(lcProviderCredentials).noquote()
            << QStringLiteral("❌ 博查来源检索凭据配置失败: ") + *failure;
    } else {
        qCInfo(lcProviderCredentials).noquote() << QStringLiteral("✅ 博查来源检索凭据已配置");
    }
}

QCoro::Task<> saveProviderKey(velmora::ProviderStore& store, velmora::ProviderManager& manager,
                              QString id, QString key) {
    std::optional<QString> failure;
    try {
        co_await store.saveAPIKey(id, key);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (failure) {
        qCCritical(lcProviderCredentials).noquote()
            << QStringLiteral("❌ 设置 ") + id + QStringLiteral(" API Key 失败: ") + *failure;
        co_return;
    }
    qCInfo(lcProviderCredentials).noquote()
        << QStringLiteral("✅ ") + id + QStringLiteral(" API Key 已保存");
    qCInfo(lcProviderCredentials).noquote()
        << QStringLiteral("   验证 %1.hasAPIKey(): %2")
               .arg(id, store.hasAPIKey(id) ? QStringLiteral("true") : QStringLiteral("false"));
    const std::optional<velmora::Provider> provider = manager.getProvider(id);
    if (!provider) {
        qCWarning(lcProviderCredentials).noquote()
            << QStringLiteral("   ❌ ProviderManager.") + id + QStringLiteral(" 为 null！");
    } else {
        qCInfo(lcProviderCredentials).noquote()
            << QStringLiteral("   ProviderManager.%1 (%2): API Key 已设置").arg(id, provider->name);
    }
    const QList<velmora::Model> available = manager.getAvailableModels();
    QList<velmora::Model> withKey;
    for (const velmora::Model& model : available) {
        if (store.hasAPIKey(model.providerID)) withKey.append(model);
    }
    qCInfo(lcProviderCredentials).noquote()
        << QStringLiteral("   可用模型总数: %1").arg(available.size());
    qCInfo(lcProviderCredentials).noquote()
        << QStringLiteral("   已配置 API Key 的模型数: %1").arg(withKey.size());
    for (const velmora::Model& model : withKey) {
        qCInfo(lcProviderCredentials).noquote()
            << QStringLiteral("     - %1 (%2)").arg(model.name, model.providerID);
    }
}

// Sets the row of `id` in the credential table, or adds it at the end.
void setCredential(QList<QPair<QString, QString>>& table, const QString& id, const QString& key) {
    for (auto& row : table) {
        if (row.first == id) {
            row.second = key;
            return;
        }
    }
    table.append({id, key});
}

// The tenant configuration: its provider definitions replace the deployment's, its keys join the
// table (they reach only the key store, never a log line or the item store), and its packages and
// maps go to the item store. Any failure is logged and start-up goes on with the table so far.
QCoro::Task<> loadTenantConfiguration(framework::ServiceLocator& locator,
                                      velmora::ProviderStore& store,
                                      QList<QPair<QString, QString>>& table) {
    if (velmora::ProviderHosts::isCleartextRemote(framework::Config::baseUrl)) {
        qCWarning(lcProviderCredentials).noquote()
            << QStringLiteral(
                   "⚠️  The tenant configuration is fetched over plain HTTP (%1): the "
                   "tenant's provider keys travel in clear")
                   .arg(framework::Config::baseUrl);
    }
    std::optional<QString> failure;
    try {
        auto api = locator.get<models::ItemConfigApi>();
        QCoro::Task<models::MerchantConfigData> request =
            api->queryAllMerchantConfig(framework::Config::appId);
        const models::MerchantConfigData config = co_await std::move(request);
        const QString definitions = config.providerConfig();
        if (!definitions.isEmpty()) store.refreshFromProviderConfigJson(definitions);
        for (const framework::OptionItem& option : config.providerOptions()) {
            const QString id = option.text.value_or(QString()).trimmed();
            const QString key = (option.value.is_string()
                                     ? framework::json::utf8Text(option.value.get<std::string>())
                                 : option.value.is_null() ? QString()
                                                          : framework::json::dump(option.value))
                                    .trimmed();
            if (!id.isEmpty() && !key.isEmpty()) setCredential(table, id, key);
        }
        auto items = locator.get<models::ItemStore>();
        items->setMurnPackages(config.packages);
        items->setMaps(config.maps);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (failure) {
        qCWarning(lcProviderCredentials).noquote()
            << QStringLiteral("⚠️  Merchant provider config load failed: ") + *failure;
    }
}

QCoro::Task<> setupProviderCredentials(framework::ServiceLocator& locator) {
    auto store = locator.get<velmora::ProviderStore>();
    auto manager = locator.get<velmora::ProviderManager>();
    QList<QPair<QString, QString>> table = credentialTable();
    QCoro::Task<> tenant = loadTenantConfiguration(locator, *store, table);
    co_await std::move(tenant);
    for (qsizetype i = 0; i < table.size(); ++i) {
        if (table[i].first != QLatin1String("bocha")) continue;
        const QString key = table.takeAt(i).second;
        co_await saveSearchKey(*manager, key);
        break;
    }
    for (const auto& [id, key] : table) {
        if (key.isEmpty()) {
            qCWarning(lcProviderCredentials).noquote()
                << QStringLiteral("⚠️  ") + id +
                       QStringLiteral(" API Key 未设置（请在 service_locator 中配置）");
            continue;
        }
        co_await saveProviderKey(*store, *manager, id, key);
    }
}

}  // namespace

RegistrationModule providerRegistration() {
    return {
        .subsystem = QStringLiteral("LLM provider layer"),
        .startup =
            {
                {StartupPhase::agentFramework, registerProviderServices,
                 QStringLiteral("ProviderStore")},
                {StartupPhase::credentials, setupProviderCredentials},
            },
    };
}

}  // namespace client
