#include "client/app/environment.h"

#include <QColor>
#include <QLoggingCategory>

#include "framework/config/config.h"
#include "framework/data/network/http_client.h"
#include "framework/data/network/network_module.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/language_store.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/provider/manager/provider_manager.h"

Q_LOGGING_CATEGORY(lcEnvironment, "client.config.environment")

namespace client {

namespace {

QCoro::Task<> storeEnvironmentFlags(std::shared_ptr<framework::SharedPreferenceHelper> prefs,
                                    bool internal, bool internalDemo) {
    co_await prefs->saveIsInternal(internal);
    co_await prefs->saveIsInternalDemo(internalDemo);
}

}  // namespace

void refreshNetwork() {
    using framework::Config;
    auto& locator = framework::getIt();
    if (locator.isRegistered<framework::SharedPreferenceHelper>()) {
        framework::fireAndForget(
            storeEnvironmentFlags(locator.get<framework::SharedPreferenceHelper>(),
                                  Config::isInternal, Config::isInternalDemo),
            QStringLiteral("Storing the environment"));
    }
    Config::applyEnvironment();
    if (locator.isRegistered<framework::HttpClient>()) {
        framework::NetworkModule::syncDioBaseUrl(*locator.get<framework::HttpClient>());
    }
    refreshLanguages();
    // The application-data root, and every folder below it, belongs to the environment.
    velmora::UnifiedPathService::instance().clearCache();
    // The provider definitions and hosts depend on the environment; not awaited.
    if (locator.isRegistered<velmora::ProviderManager>()) {
        framework::fireAndForget(locator.get<velmora::ProviderManager>()->reloadProviders(),
                                 QStringLiteral("Reloading the providers"));
    }
    qCInfo(lcEnvironment).noquote() << "environment applied:" << Config::baseUrl;
}

void refreshLanguages() {
    auto& locator = framework::getIt();
    if (!locator.isRegistered<framework::LanguageStore>()) {
        qCInfo(lcEnvironment) << "editions not refreshed: no LanguageStore registered";
        return;
    }
    const QColor mainColor(0x43, 0x8A, 0xFF);
    auto store = locator.get<framework::LanguageStore>();
    store->languages = {
        {.code = QStringLiteral("RES"),
         .locale = QStringLiteral("zh"),
         .name = QStringLiteral("中文-科研版"),
         .icon = QStringLiteral("science"),
         .description = QStringLiteral("适用于科研人员进行专业数据采集与分析"),
         .color = mainColor},
        {.code = QStringLiteral("SCA"),
         .locale = QStringLiteral("zh"),
         .name = QStringLiteral("中文-筛查版"),
         .icon = QStringLiteral("search"),
         .description = QStringLiteral("适用于筛查人员进行健康状态监测"),
         .color = mainColor},
        {.code = QStringLiteral("QIZ"),
         .locale = QStringLiteral("zh"),
         .name = QStringLiteral("中文-测验版"),
         .icon = QStringLiteral("assignment"),
         .description = QStringLiteral("适用于测验人员进行专业知识测验"),
         .color = mainColor},
    };
    store->fixedLanguage();
}

}  // namespace client
