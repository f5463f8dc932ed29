#include "client/config/navigation_events.h"

#include "client/config/global.h"
#include "framework/config/application.h"
#include "framework/platform/fire_and_forget.h"

namespace client {

void registerNavigationEvents() {
    using framework::Application;
    Application::on(QStringLiteral("toast"),
                    [](const QVariant& text) { Global::showSnackBar(text.toString()); });
    Application::on(QStringLiteral("routerGo"),
                    [](const QVariant& path) { Global::go(path.toString()); });
    Application::on(QStringLiteral("routerPush"), [](const QVariant& path) {
        framework::fireAndForget(
            [](QString p) -> QCoro::Task<> {
                co_await Global::push(std::move(p));
            }(path.toString()),
            QStringLiteral("routerPush"));
    });
}

}  // namespace client
