#include "client/app/shell_routes.h"

#include "client/app/shell/nearby_screen.h"
#include "client/app/shell/tab_screen.h"
#include "client/data/services/optional_service.h"
#include "client/data/services/user_mode_gate.h"
#include "client/data/stores/project_store.h"
#include "client/data/stores/research_store.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language_store.h"

namespace client {

namespace {

bool startsWithSegment(const QString& path, const QString& prefix) {
    return path == prefix || path.startsWith(prefix + u'/');
}

}  // namespace

bool hasSession() {
    if (!framework::getIt().isRegistered<framework::AuthStore>()) return false;
    return framework::getIt().get<framework::AuthStore>()->userId() > 0;
}

bool isRootNavigatorLocation(const QString& path) {
    if (path.isEmpty() || path == QLatin1String("/")) return true;
    for (const QString& prefix : {QStringLiteral("/login"), QStringLiteral("/appSelection"),
                                  QStringLiteral("/harness"), QStringLiteral("/error")}) {
        if (startsWithSegment(path, prefix)) return true;
    }
    return false;
}

QString currentHomeLocation() {
    if (!hasSession()) return QStringLiteral("/login");
    return framework::getIt().get<framework::AuthStore>()->homePage();
}

void registerShellRoutes(RouteTable& table) {
    table.shellBuilder = [](const framework::RouteState&, framework::Navigator* nested) {
        auto& locator = framework::getIt();
        return new TabScreen(nested, {.auth = locator.get<framework::AuthStore>(),
                                      .app = locator.get<framework::AppStore>(),
                                      .languages = locator.get<framework::LanguageStore>(),
                                      .research = optionalService<ResearchStore>("ResearchStore"),
                                      .projects = optionalService<ProjectStore>("ProjectStore")});
    };
    using framework::NavBar;
    table.shellRoutes.push_back(
        shellPage(QStringLiteral("/nearby"), NavBar::shown, [] { return new NearbyScreen; }));

    table.redirect = [previous = std::move(table.redirect)](
                         const framework::RouteState& state) -> std::optional<QString> {
        if (!isRootNavigatorLocation(state.path)) {
            if (!hasSession()) return QStringLiteral("/login");
            if (UserModeGate::isActive() && !UserModeGate::allows(state.path)) {
                return QStringLiteral("/subject/home");
            }
        }
        if (previous) return previous(state);
        return std::nullopt;
    };
}

}  // namespace client
