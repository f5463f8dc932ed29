#include "client/features/project/project_routes.h"

#include "client/data/item_api.h"
#include "client/data/project_api.h"
#include "client/data/research_api.h"
#include "client/data/stores/project_store.h"
#include "client/data/task_board_api.h"
#include "client/features/project/group_screen.h"
#include "client/features/project/project_detail_widget.h"
#include "client/features/project/project_screen.h"
#include "client/features/project/schedule/group_node_config_widget.h"
#include "client/features/project/schedule/schedule_config_sub_widget.h"
#include "client/features/project/schedule/schedule_screen.h"
#include "framework/config/config.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "framework/widgets/screen_furniture.h"
#include "models/api/item_config_api.h"
#include "models/api/subject_api.h"
#include "models/api/user_api.h"
#include "widgets/api/ema_api.h"
#include "widgets/editor/nav_flow_editor.h"

namespace client {

namespace {

QWidget* buildScheduleScreen(const framework::RouteState&) {
    auto& locator = framework::getIt();
    return new ScheduleScreen({.research = locator.get<ResearchApi>(),
                               .projects = locator.get<ProjectStore>(),
                               .items = locator.get<ItemApi>(),
                               .projectApi = locator.get<ProjectApi>(),
                               .ema = locator.get<widgets::EmaApi>(),
                               .subjects = locator.get<models::SubjectApi>(),
                               .prefs = locator.get<framework::SharedPreferenceHelper>()});
}

QWidget* buildProjectScreen(const framework::RouteState&) {
    auto& locator = framework::getIt();
    return new ProjectScreen(locator.get<ProjectApi>(), locator.get<framework::AuthStore>());
}

QWidget* buildProjectDetail(const framework::RouteState& state) {
    auto& locator = framework::getIt();
    return new ProjectDetailWidget(state.intPathParameter(QStringLiteral("projectId")),
                                   {.api = locator.get<ProjectApi>(),
                                    .items = locator.get<ItemApi>(),
                                    .users = locator.get<models::UserApi>(),
                                    .projects = locator.get<ProjectStore>(),
                                    .auth = locator.get<framework::AuthStore>()});
}

QWidget* buildGroupScreen(const framework::RouteState&) {
    auto& locator = framework::getIt();
    return new GroupScreen(locator.get<ProjectApi>(), locator.get<ProjectStore>(),
                           locator.get<TaskBoardApi>());
}

QWidget* buildNodeEditor(const framework::RouteState& state) {
    const QVariantMap extra = state.extraMap();
    GroupNodeConfigInputs inputs;
    inputs.groupId = extra.value(QStringLiteral("groupId"), -1).toLongLong();
    inputs.groupName = extra.value(QStringLiteral("groupName")).toString();
    inputs.jsonId = extra.value(QStringLiteral("parentId"), -1).toLongLong();
    if (extra.contains(QStringLiteral("endTime"))) {
        inputs.endTime = extra.value(QStringLiteral("endTime")).toLongLong();
    }
    inputs.navCategory = framework::NavCategory::fromJson(
        framework::json::parse(extra.value(QStringLiteral("navCategory")).toString()));
    inputs.editPermission = extra.value(QStringLiteral("editPermission")).toBool();
    inputs.executePermission = extra.value(QStringLiteral("executePermission")).toBool();
    inputs.bottomPadding = extra.value(QStringLiteral("bottomPadding"), 0).toInt();
    auto& locator = framework::getIt();
    return new GroupNodeConfigWidget(std::move(inputs), locator.get<ResearchApi>(),
                                     locator.get<models::SubjectApi>());
}

QWidget* buildSubjectPlans(const framework::RouteState& state) {
    const QVariantMap extra = state.extraMap();
    ScheduleConfigSubInputs inputs{
        .groupId = state.intPathParameter(QStringLiteral("groupId")),
        .parentId = state.intPathParameter(QStringLiteral("parentId")),
        .navType = state.intPathParameter(QStringLiteral("navType")),
        .navId = state.intPathParameter(QStringLiteral("navId")),
        .title = extra.value(QStringLiteral("title")).toString(),
        .navEndTime = extra.value(QStringLiteral("navEndTime"), 0).toLongLong()};
    auto& locator = framework::getIt();
    return new ScheduleConfigSubWidget(std::move(inputs), locator.get<ResearchApi>(),
                                       locator.get<ProjectApi>());
}

QWidget* buildFlowEditor(const framework::RouteState& state) {
    bool isNumber = false;
    const qint64 navId = state.pathParameter(QStringLiteral("navId")).toLongLong(&isNumber);
    if (!isNumber) return new framework::Empty(QStringLiteral("暂无数据"));
    if (framework::getIt().isRegistered<framework::AppStore>()) {
        framework::getIt().get<framework::AppStore>()->setShowNavBar(false);
    }
    return new widgets::NavFlowEditor(framework::getIt().get<models::ItemConfigApi>(), navId,
                                      framework::Config::productLine);
}

}  // namespace

void registerProjectRoutes(RouteTable& table) {
    framework::Route schedule{.path = QStringLiteral("/schedule"),
                              .builder = buildScheduleScreen,
                              .navBar = framework::NavBar::shown};
    schedule.routes.push_back({.path = QStringLiteral("edit"),
                               .builder = buildNodeEditor,
                               .navBar = framework::NavBar::hidden});
    schedule.routes.push_back({.path = QStringLiteral("subTask/:groupId/:parentId/:navType/:navId"),
                               .builder = buildSubjectPlans,
                               .navBar = framework::NavBar::hidden});
    table.shellRoutes.push_back(std::move(schedule));

    framework::Route projects{.path = QStringLiteral("/project"),
                              .builder = buildProjectScreen,
                              .navBar = framework::NavBar::shown};
    projects.routes.push_back({.path = QStringLiteral("detail/:projectId"),
                               .builder = buildProjectDetail,
                               .navBar = framework::NavBar::hidden});
    table.shellRoutes.push_back(std::move(projects));

    table.shellRoutes.push_back({.path = QStringLiteral("/group"),
                                 .builder = buildGroupScreen,
                                 .navBar = framework::NavBar::shown});

    framework::Route editor;
    editor.path = QStringLiteral("/project/flow/editor/:navId");
    editor.navBar = framework::NavBar::hidden;
    editor.builder = buildFlowEditor;
    table.shellRoutes.push_back(std::move(editor));
}

}  // namespace client
