#include "client/routers/biosignal_routes.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "client/screen/subject/biosignal_screen.h"
#include "client/screen/subject/device_data_mix_card_view.h"
#include "client/screen/subject/psy_review_widget.h"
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

    // The review page, under the subject detail and the cached recordings. Ahead of the
    // subject's other children, so that "detail/:tabIndex" does not take the name.
    const auto subject = std::find_if(
        table.shellRoutes.begin(), table.shellRoutes.end(),
        [](const framework::Route& r) { return r.path == QStringLiteral("/subject"); });
    const bool underSubject = subject != table.shellRoutes.end();
    std::vector<framework::Route> reviews;
    for (const QString& path :
         {QStringLiteral("detail/psyReportReview"), QStringLiteral("cached/psyReportReview")}) {
        framework::Route review;
        review.path = underSubject ? path : QStringLiteral("/subject/") + path;
        review.kind = framework::PageKind::slide;
        review.navBar = framework::NavBar::hidden;
        review.builder = [](const framework::RouteState& state) -> QWidget* {
            return new PsyReviewWidget(state.extra);
        };
        reviews.push_back(std::move(review));
    }
    if (underSubject) {
        subject->routes.insert(subject->routes.begin(), std::make_move_iterator(reviews.begin()),
                               std::make_move_iterator(reviews.end()));
    } else {
        for (framework::Route& review : reviews) table.shellRoutes.push_back(std::move(review));
    }
}

}  // namespace client
