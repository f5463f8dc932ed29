#include "client/features/export/data_routes.h"

#include <QVariantMap>

#include "client/data/export/export_logging.h"
#include "client/data/project_api.h"
#include "client/data/research_api.h"
#include "client/data/services/export_permission.h"
#include "client/data/stores/export_store.h"
#include "client/data/stores/project_store.h"
#include "client/data/stores/research_store.h"
#include "client/features/export/controllers/export_controller.h"
#include "client/features/export/export_config_screen.h"
#include "client/features/export/user/userdata_screen.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/platform/file_picker.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "framework/widgets/screen_furniture.h"
#include "models/api/device_api.h"
#include "models/api/export_api.h"
#include "models/api/item_config_api.h"
#include "models/api/subject_api.h"

namespace client {

namespace {

const QString kExportConfigPath = QStringLiteral("/dashboard/export/config");

ExportConfigScreen* exportConfigScreen(std::optional<qint64> projectId,
                                       std::optional<qint64> groupId) {
    auto& locator = framework::getIt();
    auto controller = std::make_shared<ExportController>(
        locator.get<models::ExportApi>(), locator.get<ExportStore>(),
        locator.get<models::ItemConfigApi>(), locator.get<ProjectApi>(),
        locator.get<models::SubjectApi>());
    return new ExportConfigScreen(std::move(controller), projectId, groupId);
}

UserDataScreen::Services userDataServices() {
    auto& locator = framework::getIt();
    return {.research = locator.get<ResearchApi>(),
            .itemConfig = locator.get<models::ItemConfigApi>(),
            .auth = locator.get<framework::AuthStore>(),
            .researchStore = locator.get<ResearchStore>(),
            .projects = locator.get<ProjectStore>(),
            .prefs = locator.get<framework::SharedPreferenceHelper>(),
            .devices = locator.get<models::DeviceApi>(),
            .picker = locator.get<framework::FilePicker>(),
            .subjects = locator.get<models::SubjectApi>()};
}

std::optional<qint64> extraId(const QVariantMap& extra, const QString& key) {
    if (!extra.contains(key)) return std::nullopt;
    bool ok = false;
    const qint64 id = extra.value(key).toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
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
        setNavBarShown(false);
        const QVariantMap extra = state.extra.toMap();
        return exportConfigScreen(extraId(extra, QStringLiteral("projectId")),
                                  extraId(extra, QStringLiteral("groupId")));
    };
    table.shellRoutes.push_back(std::move(config));

    framework::Route data;
    data.path = QStringLiteral("/data");
    data.navBar = framework::NavBar::shown;
    data.builder = [](const framework::RouteState&) -> QWidget* {
        setNavBarShown(true);
        return new UserDataScreen(0, userDataServices());
    };
    table.shellRoutes.push_back(std::move(data));

    framework::Route userData;
    userData.path = QStringLiteral("/dashboard/userdata/:pageIndex");
    userData.navBar = framework::NavBar::hidden;
    userData.builder = [](const framework::RouteState& state) -> QWidget* {
        setNavBarShown(false);
        const int index = state.pathParameters.value(QStringLiteral("pageIndex")).toInt();
        return new UserDataScreen(index, userDataServices());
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
