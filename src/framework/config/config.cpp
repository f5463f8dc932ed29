#include "framework/config/config.h"

#include <QLoggingCategory>
#include <algorithm>

#include "framework/core/json/json.h"
#include "framework/platform/deployment_settings.h"

Q_LOGGING_CATEGORY(lcConfig, "framework.config")

namespace framework {

namespace {

// The stand-in backend seeds this tenant.
const QString kDevMerchants =
    QStringLiteral(R"([{"id":1,"name":"演示机构","code":"demo","type":1,"tenant":"demo"}])");

// Development defaults: the stand-in backend on this machine.
const QString kDevApiBase = QStringLiteral("http://127.0.0.1:8080/api/v1");
const QString kDevWss = QStringLiteral("ws://127.0.0.1:8081/websocket");
const QString kDevSite = QStringLiteral("http://127.0.0.1:8080");

QString setting(const QString& key, const QString& fallback) {
    return DeploymentSettings::value(key, fallback);
}

bool flagSetting(const QString& key, bool fallback) {
    const QString v = setting(key, fallback ? QStringLiteral("true") : QStringLiteral("false"));
    return v.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 || v == QStringLiteral("1");
}

// The "merchants" setting: a JSON list of {id, name, code, type, tenant}.
QList<MerchantInfo> merchantsSetting() {
    QList<MerchantInfo> list;
    try {
        const Json all = json::parse(setting(QStringLiteral("merchants"), kDevMerchants));
        if (!all.is_array()) throw JsonTypeError("merchants", "not a list");
        for (const Json& e : all) {
            json::expectObject(e, "merchants");
            MerchantInfo m;
            m.id = json::requireInt(e, "id");
            m.name = json::requireString(e, "name");
            m.code = json::requireString(e, "code");
            m.type = json::intOr(e, "type", m.type);
            m.tenant = json::stringOr(e, "tenant", QString());
            list.append(m);
        }
    } catch (const std::exception& e) {
        qCWarning(lcConfig).noquote() << QStringLiteral("deployment setting merchants ignored: ") +
                                             QString::fromUtf8(e.what());
        list.clear();
    }
    return list;
}

}  // namespace

void Config::applyEnvironment() {
    const bool internalHosts = isInternal && !isInternalDemo;
    const bool external = !isInternal;
    const QString hosts = internalHosts ? QStringLiteral("internal_") : QStringLiteral("external_");

    baseUrl = setting(hosts + QStringLiteral("api_base_url"), kDevApiBase);
    // The in-hospital server takes uploads at its API; the cloud has an upload service.
    uploadUrl =
        internalHosts ? baseUrl : setting(QStringLiteral("external_upload_base_url"), kDevApiBase);
    wssUrl = setting(hosts + QStringLiteral("wss_url"), kDevWss);
    agreementUrl = setting(hosts + QStringLiteral("agreement_url"),
                           kDevSite + (internalHosts ? QStringLiteral("/user.html")
                                                     : QStringLiteral("/assist/user.html")));
    privacyUrl = setting(hosts + QStringLiteral("privacy_url"),
                         kDevSite + (internalHosts ? QStringLiteral("/private.html")
                                                   : QStringLiteral("/assist/private.html")));

    versionCode = 51;
    appCode = setting(QStringLiteral("app_code"), QStringLiteral("morvanet_research_desktop"));
    isDev = false;
    userType = 100;
    showMerchants = external;
    enablePwdLogin = !external;
    needRegister = !external;
    needReview = external ? flagSetting(QStringLiteral("external_need_review"), true) : true;
    // The in-hospital deployments fix their tenant; outside them the current tenant stays, and
    // only a process that has none yet starts from the deployment's default.
    if (!external) {
        defaultMerchant =
            setting(QStringLiteral("internal_default_merchant"), QStringLiteral("demo"));
    } else if (defaultMerchant.isEmpty()) {
        defaultMerchant =
            setting(QStringLiteral("external_default_merchant"), QStringLiteral("demo"));
    }
    appName = setting(QStringLiteral("app_name"), QStringLiteral("科研工作站"));
    assistantName = setting(QStringLiteral("assistant_name"), QStringLiteral("智能助手"));
    merchants = merchantsSetting();
}

double Config::calcSideWidth(double screenWidth, double scale, double maxWidth) {
    return std::min(std::max(screenWidth * scale, 300.0), maxWidth);
}

bool Config::isMini(const QSizeF& size) {
    return size.width() > 0 && size.height() > 0 && size.width() < 600;
}

}  // namespace framework
