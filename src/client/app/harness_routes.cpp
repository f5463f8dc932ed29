#include "client/app/harness_routes.h"

#include "client/app/shell_routes.h"
#include "framework/config/config.h"
#include "framework/platform/file_picker.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/navigator.h"
#include "framework/platform/router.h"
#include "framework/platform/service_locator.h"
#include "framework/routers/material_page_wrapper.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language_store.h"
#include "framework/stores/language_type.h"
#include "models/api/harness_api.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/widgets/harness/console/harness_console_dialogs.h"
#include "velmora/widgets/harness/harness_admin_dialogs.h"
#include "velmora/widgets/harness/widgets/harness_detail_settings.h"
#include "velmora/widgets/harness/widgets/harness_settings_panel.h"

namespace client {

namespace {

bool isHarnessLocation(const QString& path) {
    return path == QLatin1String("/harness") || path.startsWith(QLatin1String("/harness/"));
}

// The router of the root navigator the console lies in; null before it has one.
framework::Router* rootRouter() {
    const framework::Navigator* root = rootNavigatorKey().currentNavigator();
    return root ? root->router() : nullptr;
}

// Pops when a page lies below, else goes home.
void harnessBack() {
    framework::Router* r = rootRouter();
    if (!r) return;
    if (r->canPop()) {
        r->pop();
    } else {
        r->go(currentHomeLocation());
    }
}

QWidget* buildHarnessConsole(const framework::RouteState&) {
    auto& locator = framework::getIt();
    velmora::HarnessSettingsPanelServices services;
    services.api = locator.get<models::HarnessApi>();
    services.adminDialogs = locator.isRegistered<velmora::HarnessAdminDialogs>()
                                ? locator.get<velmora::HarnessAdminDialogs>()
                                : std::make_shared<velmora::HarnessConsoleDialogs>(
                                      locator.isRegistered<framework::FilePicker>()
                                          ? locator.get<framework::FilePicker>()
                                          : std::make_shared<framework::NativeFilePicker>(),
                                      locator.isRegistered<velmora::ResourceRegistry>()
                                          ? locator.get<velmora::ResourceRegistry>()
                                          : nullptr);
    services.initialProduct = framework::Config::productLine;
    services.initialLanguageType =
        framework::LanguageType::toType(locator.get<framework::LanguageStore>()->code());
    services.push = [](const QString& path, const QVariantMap& extra) {
        framework::fireAndForget(
            [](QString p, QVariantMap e) -> QCoro::Task<> {
                framework::Router* r = rootRouter();
                if (!r) co_return;
                QCoro::Task<QVariant> pushed = r->push(std::move(p), std::move(e));
                co_await std::move(pushed);
            }(path, extra),
            QStringLiteral("harness detail"));
    };
    services.back = harnessBack;
    return new velmora::HarnessSettingsPanel(std::move(services));
}

QWidget* buildHarnessDetail(const framework::RouteState& state) {
    auto& locator = framework::getIt();
    return new velmora::HarnessDetailSettingsPage(
        locator.get<models::HarnessApi>(),
        velmora::HarnessDetailContext::fromExtra(state.extraMap()),
        framework::LanguageType::toType(locator.get<framework::LanguageStore>()->code()),
        harnessBack);
}

}  // namespace

void registerHarnessRoutes(RouteTable& table) {
    using framework::MaterialPageWrapper;
    framework::Route console = MaterialPageWrapper::route(
        QStringLiteral("/harness"), buildHarnessConsole, framework::NavBar::unchanged,
        {MaterialPageWrapper::route(QStringLiteral("detail"), buildHarnessDetail)});
    // Outside the shell, its back arrow leads home; so do the back keys.
    console.backLeadsHome = true;
    table.topLevel.push_back(std::move(console));
    table.redirect = [previous = std::move(table.redirect)](
                         const framework::RouteState& state) -> std::optional<QString> {
        if (isHarnessLocation(state.path)) {
            if (!hasSession()) return QStringLiteral("/login");
            const auto auth = framework::getIt().get<framework::AuthStore>();
            if (!auth->pages().contains(QStringLiteral("harness")) && !auth->isAdminOrSuper()) {
                return currentHomeLocation();
            }
        }
        if (previous) return previous(state);
        return std::nullopt;
    };
}

}  // namespace client
