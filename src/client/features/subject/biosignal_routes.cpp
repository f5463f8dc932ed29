#include "client/features/subject/biosignal_routes.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "chat/manager/chat_mgr.h"
#include "client/data/bluetooth/biosignal_discovery.h"
#include "client/data/bluetooth/biosignal_service.h"
#include "client/data/services/card_services_lookup.h"
#include "client/data/stores/project_store.h"
#include "client/data/stores/research_store.h"
#include "client/features/subject/biosignal_screen.h"
#include "client/features/subject/device_data_mix_card_view.h"
#include "client/features/subject/local_screen.h"
#include "client/features/subject/psy_review_widget.h"
#include "client/features/subject/recorder_screen.h"
#include "client/features/subject/subject_cached.h"
#include "framework/config/application.h"
#include "framework/data/sqlite/local_biosignal_provider.h"
#include "framework/data/sqlite/local_res_provider.h"
#include "framework/platform/route.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "models/api/subject_api.h"
#include "models/api/user_api.h"
#include "pyruntime/py_runtime_plugin.h"

namespace client {

namespace {

PsyReportServices psyReportServices(framework::ServiceLocator& locator) {
    return {
        .biosignal = locator.get<BiosignalService>(),
        .runtime = locator.get<pyruntime::PyRuntimePlugin>(),
        .chatMgr = locator.get<chat::ChatMgr>(),
        .researchStore = locator.get<ResearchStore>(),
        .projectStore = locator.get<ProjectStore>(),
        .provider = locator.get<framework::LocalBiosignalProvider>(),
        .authStore = locator.get<framework::AuthStore>(),
        .bus = &framework::Application::eventBus(),
    };
}

DeviceDataMixCardViewServices deviceDataMixCardViewServices(framework::ServiceLocator& locator) {
    auto biosignal = locator.get<BiosignalService>();
    return {
        .cards = cardServicesOf(locator),
        .biosignal = biosignal,
        .researchStore = locator.get<ResearchStore>(),
        .authStore = locator.get<framework::AuthStore>(),
        .panels = {.biosignal = biosignal,
                   .userApi = locator.get<models::UserApi>(),
                   .discovery = locator.isRegistered<BiosignalDiscovery>()
                                    ? locator.get<BiosignalDiscovery>()
                                    : nullptr,
                   .bus = &framework::Application::eventBus()},
        .report = psyReportServices(locator),
        .bus = &framework::Application::eventBus(),
    };
}

BiosignalScreenServices biosignalScreenServices(framework::ServiceLocator& locator) {
    return {.biosignal = locator.get<BiosignalService>(),
            .provider = locator.get<framework::LocalBiosignalProvider>(),
            .authStore = locator.get<framework::AuthStore>(),
            .projectStore = locator.getIfRegistered<ProjectStore>()};
}

// The cached page over the locator's providers and lists.
QWidget* subjectCached() {
    auto& locator = framework::Application::getIt();
    return new SubjectCached(new BiosignalScreen(false, true, biosignalScreenServices(locator)),
                             new LocalScreen(false, locator.get<framework::LocalResProvider>(),
                                             locator.get<models::SubjectApi>()),
                             locator.get<framework::LocalBiosignalProvider>(),
                             locator.get<framework::AuthStore>(),
                             locator.get<BiosignalService>()->downloadsDir());
}

}  // namespace

void registerBiosignalRoutes(RouteTable& table) {
    framework::Route live;
    live.path = QStringLiteral(
        "/subject/detail/deviceEntry/:tableType/:jsonId/:targetId/:parentId/:groupId/:nodeId/"
        ":revertId/:revertType/:revertNodeId/:userId/:isTestMode");
    live.navBar = framework::NavBar::hidden;
    live.builder = [](const framework::RouteState& state) -> QWidget* {
        auto& locator = framework::Application::getIt();
        if (locator.isRegistered<framework::AppStore>()) {
            locator.get<framework::AppStore>()->setShowNavBar(false);
        }
        const auto args = DeviceDataMixCardViewArgs::from(state);
        if (!args) return nullptr;
        return new DeviceDataMixCardView(*args, deviceDataMixCardViewServices(locator));
    };
    table.shellRoutes.push_back(std::move(live));

    framework::Route recordings;
    recordings.path = QStringLiteral("/subject/biosignal");
    recordings.navBar = framework::NavBar::hidden;
    recordings.builder = [](const framework::RouteState&) -> QWidget* {
        return new BiosignalScreen(true, false,
                                   biosignalScreenServices(framework::Application::getIt()));
    };
    table.shellRoutes.push_back(std::move(recordings));

    framework::Route dataCached;
    dataCached.path = QStringLiteral("/data/cached");
    dataCached.navBar = framework::NavBar::hidden;
    dataCached.builder = [](const framework::RouteState&) -> QWidget* { return subjectCached(); };
    table.shellRoutes.push_back(std::move(dataCached));

    // The review page under the subject detail and the cached recordings, and the cached page
    // itself: ahead of the subject's other children, so that "detail/:tabIndex" does not take
    // the names.
    const auto subject = std::find_if(
        table.shellRoutes.begin(), table.shellRoutes.end(),
        [](const framework::Route& r) { return r.path == QStringLiteral("/subject"); });
    const bool underSubject = subject != table.shellRoutes.end();
    std::vector<framework::Route> children;
    for (const QString& path :
         {QStringLiteral("detail/psyReportReview"), QStringLiteral("cached/psyReportReview")}) {
        framework::Route review;
        review.path = underSubject ? path : QStringLiteral("/subject/") + path;
        review.kind = framework::PageKind::slide;
        review.navBar = framework::NavBar::hidden;
        review.builder = [](const framework::RouteState& state) -> QWidget* {
            return new PsyReviewWidget(state.extra,
                                       psyReportServices(framework::Application::getIt()));
        };
        children.push_back(std::move(review));
    }
    framework::Route cached;
    cached.path = underSubject ? QStringLiteral("cached") : QStringLiteral("/subject/cached");
    cached.navBar = framework::NavBar::hidden;
    cached.builder = [](const framework::RouteState&) -> QWidget* { return subjectCached(); };
    children.push_back(cached);
    framework::Route record;
    record.path = underSubject ? QStringLiteral("record") : QStringLiteral("/subject/record");
    record.navBar = framework::NavBar::hidden;
    record.builder = [](const framework::RouteState&) -> QWidget* {
        auto& locator = framework::Application::getIt();
        return new RecorderScreen({.provider = locator.get<framework::LocalResProvider>(),
                                   .subjectApi = locator.get<models::SubjectApi>(),
                                   .researchStore = locator.get<ResearchStore>()});
    };
    children.push_back(std::move(record));
    if (underSubject) {
        subject->routes.insert(subject->routes.begin(), std::make_move_iterator(children.begin()),
                               std::make_move_iterator(children.end()));
    } else {
        for (framework::Route& child : children) table.shellRoutes.push_back(std::move(child));
    }
}

}  // namespace client
