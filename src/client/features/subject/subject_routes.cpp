#include "client/features/subject/subject_routes.h"

#include "chat/manager/chat_mgr.h"
#include "client/data/bluetooth/biosignal_discovery.h"
#include "client/data/bluetooth/biosignal_service.h"
#include "client/data/project_api.h"
#include "client/data/research_api.h"
#include "client/data/services/card_services_lookup.h"
#include "client/data/stores/project_store.h"
#include "client/data/stores/research_store.h"
#include "client/features/common/device_debug_route.h"
#include "client/features/common/profile_detail_factory.h"
#include "client/features/subject/detail/subject_detail.h"
#include "client/features/subject/htp_view.h"
#include "client/features/subject/internal_subject.h"
#include "client/features/subject/resources_screen.h"
#include "client/features/subject/subject_data_entry.h"
#include "client/features/subject/subject_healthy.h"
#include "client/features/subject/subject_screen.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/data/network/http/app_api.h"
#include "framework/data/network/http/auth_api.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/platform/file_picker.h"
#include "framework/platform/router.h"
#include "framework/platform/service_locator.h"
#include "framework/platform/vibration.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language_store.h"
#include "framework/widgets/screen_furniture.h"
#include "models/api/device_api.h"
#include "models/api/item_config_api.h"
#include "models/api/subject_api.h"
#include "models/api/task_api.h"
#include "models/api/user_api.h"
#include "models/stores/hospital_store.h"
#include "models/stores/item_store.h"
#include "models/stores/user_store.h"
#include "widgets/api/ema_api.h"
#include "widgets/api/hospital_api.h"
#include "widgets/snapshot/device_health_page_factory.h"

namespace client {

namespace {

// A service the set-up may lack is null: the pages use it only once an action or a tab needs it.
ResourcesScreen::Services resourcesServices() {
    auto& locator = framework::getIt();
    return {.research = locator.get<ResearchStore>(),
            .ema = locator.getIfRegistered<widgets::EmaApi>(),
            .auth = locator.get<framework::AuthStore>(),
            .authApi = locator.getIfRegistered<framework::AuthApi>(),
            .catalogue = {.items = locator.get<models::ItemStore>(),
                          .api = locator.get<models::ItemConfigApi>()}};
}

// The internal page reads the user and hospital stores and the hospital client as it opens.
SubjectPageServices internalSubjectServices() {
    auto& locator = framework::getIt();
    SubjectPageServices services = subjectPageServices();
    services.users = locator.get<models::UserStore>();
    services.hospital = locator.get<models::HospitalStore>();
    services.hospitalApi = locator.get<widgets::HospitalApi>();
    return services;
}

framework::Route detailRoute(QString path, std::function<int(const framework::RouteState&)> tab,
                             bool readsSubjectMode) {
    framework::Route route;
    route.path = std::move(path);
    route.navBar = framework::NavBar::hidden;
    route.builder = [tab = std::move(tab),
                     readsSubjectMode](const framework::RouteState& state) -> QWidget* {
        if (!framework::Config::isInternal)
            return new SubjectDetail(tab(state), subjectPageServices());
        const bool subjectMode =
            readsSubjectMode &&
            state.extraMap().value(QStringLiteral("isSubjectMode"), false).toBool();
        return new InternalSubject(tab(state), internalSubjectServices(), subjectMode);
    };
    return route;
}

framework::Route dataEntryRoute() {
    framework::Route entry;
    entry.path = QStringLiteral(
        "entry/:tableType/:jsonId/:targetId/:parentId/:groupId/:nodeId/:revertId/:revertType/"
        ":revertNodeId/:twinId");
    entry.navBar = framework::NavBar::hidden;
    entry.builder = [](const framework::RouteState& state) -> QWidget* {
        const std::optional<SubjectDataEntryParams> params = SubjectDataEntryParams::from(state);
        if (!params) return nullptr;
        return new SubjectDataEntry(*params, cardServicesOf(framework::getIt()));
    };
    return entry;
}

}  // namespace

SubjectPageServices subjectPageServices() {
    auto& locator = framework::getIt();
    return {.research = locator.get<ResearchStore>(),
            .projects = locator.get<ProjectStore>(),
            .users = locator.getIfRegistered<models::UserStore>(),
            .auth = locator.get<framework::AuthStore>(),
            .authApi = locator.getIfRegistered<framework::AuthApi>(),
            .languages = locator.get<framework::LanguageStore>(),
            .hospital = locator.getIfRegistered<models::HospitalStore>(),
            .hospitalApi = locator.getIfRegistered<widgets::HospitalApi>(),
            .researchApi = locator.get<ResearchApi>(),
            .projectApi = locator.get<ProjectApi>(),
            .subjectApi = locator.getIfRegistered<models::SubjectApi>(),
            .userApi = locator.getIfRegistered<models::UserApi>(),
            .emaApi = locator.getIfRegistered<widgets::EmaApi>(),
            .deviceApi = locator.getIfRegistered<models::DeviceApi>(),
            .files = locator.getIfRegistered<framework::FilePicker>(),
            .profileDetail = locator.getIfRegistered<ProfileDetailFactory>(),
            .acquisition = {.biosignal = locator.getIfRegistered<BiosignalService>(),
                            .userApi = locator.getIfRegistered<models::UserApi>(),
                            .discovery = locator.getIfRegistered<BiosignalDiscovery>(),
                            .bus = &framework::Application::eventBus()},
            .phone = {.tasks = {.userApi = locator.getIfRegistered<models::UserApi>(),
                                .userStore = locator.getIfRegistered<models::UserStore>(),
                                .taskApi = locator.getIfRegistered<models::TaskApi>()},
                      .devices = locator.getIfRegistered<widgets::DeviceHealthPageFactory>()}};
}

void registerSubjectRoutes(RouteTable& table) {
    framework::Route subject;
    subject.path = QStringLiteral("/subject");
    subject.navBar = framework::NavBar::shown;
    subject.builder = [](const framework::RouteState&) {
        auto& locator = framework::getIt();
        return new SubjectScreen({.subjects = locator.get<models::SubjectApi>(),
                                  .projects = locator.get<ProjectStore>(),
                                  .research = locator.get<ResearchStore>(),
                                  .auth = locator.get<framework::AuthStore>(),
                                  .users = locator.get<models::UserStore>(),
                                  .prefs = locator.get<framework::SharedPreferenceHelper>(),
                                  .languages = locator.get<framework::LanguageStore>(),
                                  .vibration = locator.getIfRegistered<framework::Vibration>()});
    };

    framework::Route detail = detailRoute(
        QStringLiteral("detail"), [](const framework::RouteState&) { return 1; }, true);
    detail.routes.push_back(dataEntryRoute());
    subject.routes.push_back(std::move(detail));
    subject.routes.push_back(detailRoute(
        QStringLiteral("detail/:tabIndex"),
        [](const framework::RouteState& state) {
            return state.intPathParameter(QStringLiteral("tabIndex"));
        },
        false));
    framework::Route resources;
    resources.path = QStringLiteral("resources");
    resources.kind = framework::PageKind::slide;
    resources.navBar = framework::NavBar::hidden;
    resources.builder = [](const framework::RouteState&) {
        return new ResourcesScreen(resourcesServices());
    };
    subject.routes.push_back(std::move(resources));
    subject.routes.push_back(deviceDebugRoute(QStringLiteral("connect")));
    table.shellRoutes.push_back(std::move(subject));

    framework::Route htp;
    htp.path = QStringLiteral("/subject/detail/htp/view/:dataId");
    htp.navBar = framework::NavBar::hidden;
    htp.builder = [](const framework::RouteState& state) -> QWidget* {
        setNavBarShown(false);
        bool ok = false;
        const qint64 id = state.pathParameters.value(QStringLiteral("dataId")).toLongLong(&ok);
        if (!ok) return new framework::Empty(QStringLiteral("暂无数据"));
        auto& locator = framework::getIt();
        return new HtpView(id, locator.get<models::UserApi>(), locator.get<framework::AppApi>(),
                           locator.get<ResearchStore>(), locator.get<ResearchApi>());
    };
    table.shellRoutes.push_back(std::move(htp));

    framework::Route healthy;
    healthy.path = QStringLiteral("/subject/healthy/:userId");
    healthy.navBar = framework::NavBar::hidden;
    healthy.builder = [](const framework::RouteState& state) -> QWidget* {
        setNavBarShown(false);
        bool ok = false;
        const qint64 userId = state.pathParameters.value(QStringLiteral("userId")).toLongLong(&ok);
        if (!ok) return new framework::Empty(QStringLiteral("暂无数据"));
        return new SubjectHealthy(userId, framework::getIt().get<models::DeviceApi>());
    };
    table.shellRoutes.push_back(std::move(healthy));
}

}  // namespace client
