#include "client/app/navigation_events.h"

#include "client/features/common/global.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/fire_and_forget.h"

namespace client {

void registerNavigationEvents(const EventRegistrar& on) {
    on(framework::EventType::toast,
       [](const QVariant& text) { Global::showSnackBar(text.toString()); });
    on(framework::EventType::routerGo, [](const QVariant& path) { Global::go(path.toString()); });
    on(framework::EventType::routerPush, [](const QVariant& path) {
        framework::fireAndForget(
            [](QString p) -> QCoro::Task<> {
                co_await Global::push(std::move(p));
            }(path.toString()),
            framework::EventType::routerPush);
    });
}

}  // namespace client
