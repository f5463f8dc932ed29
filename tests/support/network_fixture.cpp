#include "support/network_fixture.h"

#include <QUuid>

#include "devserver/dev_server.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/data/network/network_module.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/data/sharedpref/preferences.h"
#include "framework/models/app/log_info.h"
#include "support/run_task.h"

namespace testing_support {

void NetworkTest::SetUp() {
    DevServerTest::SetUp();
    _saved = {framework::Config::baseUrl, framework::Config::appCode, framework::Config::isInternal,
              framework::Config::languageType};
    framework::Config::baseUrl = server->apiBaseUrl();
    framework::Config::appCode = QStringLiteral("morvanet_research_desktop");
    framework::Config::isInternal = true;
    framework::Config::languageType = 9;
    auto store = runTask(framework::PreferenceStore::open(
        _dir.filePath(QStringLiteral("prefs")), framework::Preferences::credentialKeys(),
        QStringLiteral("workstation-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces)));
    runTask(store->credentialsLoaded());
    prefs = std::make_shared<framework::SharedPreferenceHelper>(store);
    appStore = std::make_shared<framework::AppStore>();
    framework::Application::getIt().registerSingleton<framework::AppStore>(appStore);
    framework::Application::getIt().registerSingleton<framework::InAppLog>(appStore);
    dioClient = std::make_shared<framework::DioClient>(
        framework::NetworkModule::provideDio(prefs, appStore));
    authApi = std::make_shared<framework::AuthApi>(dioClient);
    framework::NetworkModule::setTokenRefresher([this] { return refreshLikeTheAuthStore(); });
    for (const char* name : {"networkError", "tokenExpired", "sendLog"}) {
        const QString event = QString::fromLatin1(name);
        _handles.append({event, framework::Application::on(
                                    event,
                                    [this, event](const QVariant& argument) {
                                        events.append({event, argument});
                                    },
                                    true)});
    }
}

void NetworkTest::TearDown() {
    for (const auto& [event, handle] : _handles) framework::Application::off(event, handle);
    framework::NetworkModule::setTokenRefresher({});
    framework::NetworkModule::resumeTokenRefresh();
    framework::Application::getIt().unregister<framework::AppStore>();
    framework::Application::getIt().unregister<framework::InAppLog>();
    framework::Config::baseUrl = _saved.baseUrl;
    framework::Config::appCode = _saved.appCode;
    framework::Config::isInternal = _saved.isInternal;
    framework::Config::languageType = _saved.languageType;
    DevServerTest::TearDown();
}

QCoro::Task<std::optional<QString>> NetworkTest::refreshLikeTheAuthStore() {
    const qint64 userId = co_await prefs->userId();
    const QString token = co_await authApi->refreshToken(userId);
    co_await prefs->saveAuthToken(token);
    co_return token;
}

QString NetworkTest::login() {
    const devserver::DevSettings& s = server->settings();
    return loginAs(s.demoPhone, s.demoPassword);
}

QString NetworkTest::loginAs(const QString& phone, const QString& password) {
    const devserver::DevSettings& s = server->settings();
    const framework::VerifySmsResp reply =
        runTask(authApi->loginByPwd(phone, password, 200, true, QString(), s.demoTenantCode));
    runTask(prefs->saveAuthToken(reply.token));
    // A new login's token may be refreshed again, as the auth repository's store says.
    framework::NetworkModule::resumeTokenRefresh();
    runTask(prefs->saveUserId(reply.userId));
    events.clear();
    return reply.token;
}

QList<QVariant> NetworkTest::eventsNamed(const QString& name) const {
    QList<QVariant> out;
    for (const auto& [event, argument] : events) {
        if (event == name) out.append(argument);
    }
    return out;
}

QStringList NetworkTest::sentLogs() const {
    QStringList out;
    for (const QVariant& v : eventsNamed(QStringLiteral("sendLog"))) {
        out.append(v.value<framework::LogInfo>().content);
    }
    return out;
}

}  // namespace testing_support
