#include "client/features/subject/biosignal_routes.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "client/features/subject/biosignal_screen.h"
#include "client/features/subject/device_data_mix_card_view.h"
#include "client/features/subject/psy_review_widget.h"
#include "client/features/subject/recorder_screen.h"
#include "client/features/subject/subject_cached.h"
#include "framework/config/application.h"
#include "framework/platform/route.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/app_store.h"

namespace client {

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
        return new DeviceDataMixCardView(*args, DeviceDataMixCardViewServices::fromLocator());
    };
    table.shellRoutes.push_back(std::move(live));

    framework::Route recordings;
    recordings.path = QStringLiteral("/subject/biosignal");
    recordings.navBar = framework::NavBar::hidden;
    recordings.builder = [](const framework::RouteState&) -> QWidget* {
        return new BiosignalScreen(true, false);
    };
    table.shellRoutes.push_back(std::move(recordings));

    framework::Route dataCached;
    dataCached.path = QStringLiteral("/data/cached");
    dataCached.navBar = framework::NavBar::hidden;
    dataCached.builder = [](const framework::RouteState&) -> QWidget* {
        return SubjectCached::fromLocator();
    };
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
            return new PsyReviewWidget(state.extra);
        };
        children.push_back(std::move(review));
    }
    framework::Route cached;
    cached.path = underSubject ? QStringLiteral("cached") : QStringLiteral("/subject/cached");
    cached.navBar = framework::NavBar::hidden;
    cached.builder = [](const framework::RouteState&) -> QWidget* {
        return SubjectCached::fromLocator();
    };
    children.push_back(cached);
    framework::Route record;
    record.path = underSubject ? QStringLiteral("record") : QStringLiteral("/subject/record");
    record.navBar = framework::NavBar::hidden;
    record.builder = [](const framework::RouteState&) -> QWidget* { return new RecorderScreen; };
    children.push_back(std::move(record));
    if (underSubject) {
        subject->routes.insert(subject->routes.begin(), std::make_move_iterator(children.begin()),
                               std::make_move_iterator(children.end()));
    } else {
        for (framework::Route& child : children) table.shellRoutes.push_back(std::move(child));
    }
}

}  // namespace client
