#include "client/config/navigation_events.h"

#include "client/config/global.h"
#include "framework/platform/fire_and_forget.h"

namespace client {

void registerNavigationEvents(const EventRegistrar& on) {
    on(QStringLiteral("toast"),
       [](const QVariant& text) { Global::showSnackBar(text.toString()); });
    on(QStringLiteral("routerGo"), [](const QVariant& path) { Global::go(path.toString()); });
    on(QStringLiteral("routerPush"), [](const QVariant& path) {
        framework::fireAndForget(
            [](QString p) -> QCoro::Task<> {
                co_await Global::push(std::move(p));
            }(path.toString()),
            QStringLiteral("routerPush"));
    });
}

}  // namespace client
