#include "client/routers/data_routes.h"

#include <QVariantMap>

#include "client/data/export/export_logging.h"
#include "client/data/research_api.h"
#include "client/screen/device_screen.h"
#include "client/screen/export/export_config_screen.h"
#include "client/screen/report/htp_view.h"
#include "client/screen/subject/subject_healthy.h"
#include "client/screen/userdata_screen.h"
#include "client/services/export_permission.h"
#include "client/stores/research_store.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "framework/widgets/screen_furniture.h"
#include "models/api/device_api.h"
#include "models/api/user_api.h"

namespace client {

namespace {

const QString kExportConfigPath = QStringLiteral("/dashboard/export/config");

std::optional<qint64> extraId(const QVariantMap& extra, const QString& key) {
    if (!extra.contains(key)) return std::nullopt;
    bool ok = false;
    const qint64 id = extra.value(key).toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

void hideNavBar() {
    auto& locator = framework::getIt();
    if (locator.isRegistered<framework::AppStore>()) {
        locator.get<framework::AppStore>()->setShowNavBar(false);
    }
}

QWidget* deviceScreen(qint64 deviceId) {
    auto& locator = framework::getIt();
    return new DeviceScreen(deviceId, locator.get<models::DeviceApi>(),
                            locator.get<framework::AppStore>(),
                            locator.get<framework::AuthStore>());
}

}  // namespace

std::optional<QString> exportRightRedirect(const QString& path) {
    if (path != kExportConfigPath && !path.startsWith(kExportConfigPath + u'/'))
        return std::nullopt;
    if (canExportData()) return std::nullopt;
    qCWarning(lcExport).noquote() << QStringLiteral("⚠️ 无导出权限，返回 /dashboard");
    return QStringLiteral("/dashboard");
}

void registerDataRoutes(RouteTable& table) {
    framework::Route config;
    config.path = kExportConfigPath;
    config.navBar = framework::NavBar::hidden;
    config.builder = [](const framework::RouteState& state) -> QWidget* {
        hideNavBar();
        const QVariantMap extra = state.extra.toMap();
        return ExportConfigScreen::create(extraId(extra, QStringLiteral("projectId")),
                                          extraId(extra, QStringLiteral("groupId")));
    };
    table.shellRoutes.push_back(std::move(config));

    framework::Route htp;
    htp.path = QStringLiteral("/subject/detail/htp/view/:dataId");
    htp.navBar = framework::NavBar::hidden;
    htp.builder = [](const framework::RouteState& state) -> QWidget* {
        hideNavBar();
        bool ok = false;
        const qint64 id = state.pathParameters.value(QStringLiteral("dataId")).toLongLong(&ok);
        if (!ok) return new framework::Empty(QStringLiteral("暂无数据"));
        auto& locator = framework::getIt();
        return new HtpView(id, locator.get<models::UserApi>(), locator.get<ResearchStore>(),
                           locator.get<ResearchApi>());
    };
    table.shellRoutes.push_back(std::move(htp));

    framework::Route healthy;
    healthy.path = QStringLiteral("/subject/healthy/:userId");
    healthy.navBar = framework::NavBar::hidden;
    healthy.builder = [](const framework::RouteState& state) -> QWidget* {
        hideNavBar();
        bool ok = false;
        const qint64 userId = state.pathParameters.value(QStringLiteral("userId")).toLongLong(&ok);
        if (!ok) return new framework::Empty(QStringLiteral("暂无数据"));
        return new SubjectHealthy(userId, framework::getIt().get<models::DeviceApi>());
    };
    table.shellRoutes.push_back(std::move(healthy));

    framework::Route devices;
    devices.path = QStringLiteral("/device");
    devices.navBar = framework::NavBar::shown;
    devices.builder = [](const framework::RouteState&) -> QWidget* {
        auto& locator = framework::getIt();
        if (locator.isRegistered<framework::AppStore>()) {
            locator.get<framework::AppStore>()->setShowNavBar(true);
        }
        return deviceScreen(-1);
    };
    table.shellRoutes.push_back(std::move(devices));

    framework::Route subjectDevice;
    subjectDevice.path = QStringLiteral("/subject/device/:deviceId");
    subjectDevice.navBar = framework::NavBar::hidden;
    subjectDevice.builder = [](const framework::RouteState& state) -> QWidget* {
        hideNavBar();
        bool ok = false;
        const qint64 id = state.pathParameters.value(QStringLiteral("deviceId")).toLongLong(&ok);
        return deviceScreen(ok ? id : -1);
    };
    table.shellRoutes.push_back(std::move(subjectDevice));

    framework::Route data;
    data.path = QStringLiteral("/data");
    data.navBar = framework::NavBar::shown;
    data.builder = [](const framework::RouteState&) -> QWidget* {
        auto& locator = framework::getIt();
        if (locator.isRegistered<framework::AppStore>()) {
            locator.get<framework::AppStore>()->setShowNavBar(true);
        }
        return new UserDataScreen(0, UserDataScreen::Services::fromLocator());
    };
    table.shellRoutes.push_back(std::move(data));

    framework::Route userData;
    userData.path = QStringLiteral("/dashboard/userdata/:pageIndex");
    userData.navBar = framework::NavBar::hidden;
    userData.builder = [](const framework::RouteState& state) -> QWidget* {
        hideNavBar();
        const int index = state.pathParameters.value(QStringLiteral("pageIndex")).toInt();
        return new UserDataScreen(index, UserDataScreen::Services::fromLocator());
    };
    table.shellRoutes.push_back(std::move(userData));

    table.redirect = [previous = std::move(table.redirect)](
                         const framework::RouteState& state) -> std::optional<QString> {
        if (previous) {
            if (auto elsewhere = previous(state)) return elsewhere;
        }
        return exportRightRedirect(state.path);
    };
}

}  // namespace client
