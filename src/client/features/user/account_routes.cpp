#include "client/features/user/account_routes.h"

#include "framework/config/application.h"
#include "framework/data/auth_repository.h"
#include "framework/data/network/http/app_api.h"
#include "framework/data/network/http/auth_api.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/routers/material_page_wrapper.h"
#include "framework/screen/auth/agreement_consent.h"  // login_screen.h needs it complete
#include "framework/screen/auth/app_selection_screen.h"
#include "framework/screen/auth/code_screen.h"
#include "framework/screen/auth/login_screen.h"
#include "framework/screen/auth/register_account.h"
#include "framework/screen/auth/review_screen.h"
#include "framework/screen/loading/loading_screen.h"
#include "framework/screen/profile/profile_screen.h"
#include "framework/screen/welcome/error_page.h"
#include "framework/screen/welcome/welcome_page.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language_store.h"

namespace client {

namespace {

using framework::MaterialPageWrapper;
using framework::NavBar;
using framework::Route;
using framework::RouteState;

template <class Screen>
framework::PageBuilder plainScreen() {
    return [](const RouteState&) { return new Screen; };
}

template <class T>
std::shared_ptr<T> service() {
    return framework::getIt().get<T>();
}

QWidget* buildLoadingScreen(const RouteState&) {
    return new framework::LoadingScreen({.auth = service<framework::AuthStore>(),
                                         .repository = service<framework::AuthRepository>(),
                                         .app = service<framework::AppStore>()});
}

QWidget* buildLoginScreen(const RouteState&) {
    return new framework::LoginScreen(service<framework::AuthStore>());
}

QWidget* buildCodeScreen(const RouteState&) {
    return new framework::CodeScreen({.auth = service<framework::AuthStore>(),
                                      .app = service<framework::AppStore>(),
                                      .languages = service<framework::LanguageStore>(),
                                      .prefs = service<framework::SharedPreferenceHelper>()});
}

QWidget* buildReviewScreen(const RouteState& state) {
    return new framework::ReviewScreen(state.intPathParameter("status"),
                                       {.auth = service<framework::AuthStore>(),
                                        .api = service<framework::AuthApi>(),
                                        .languages = service<framework::LanguageStore>()});
}

QWidget* buildRegisterAccount(const RouteState&) {
    return new framework::RegisterAccount({.auth = service<framework::AuthStore>(),
                                           .prefs = service<framework::SharedPreferenceHelper>()});
}

QWidget* buildAppSelectionScreen(const RouteState&) {
    return new framework::AppSelectionScreen({.languages = service<framework::LanguageStore>(),
                                              .auth = service<framework::AuthStore>()});
}

QWidget* buildProfileScreen(const RouteState&) {
    return new framework::ProfileScreen({.appApi = service<framework::AppApi>(),
                                         .authApi = service<framework::AuthApi>(),
                                         .auth = service<framework::AuthStore>(),
                                         .app = service<framework::AppStore>()});
}

QWidget* buildErrorPage(const RouteState&) {
    return new framework::ErrorPage(service<framework::AuthStore>());
}

// A sub-page of "/login": the router's default page, sidebar hidden.
Route loginPage(QString path, framework::PageBuilder builder) {
    return {.path = std::move(path), .builder = std::move(builder), .navBar = NavBar::hidden};
}

}  // namespace

void registerAccountRoutes(RouteTable& table) {
    table.topLevel.push_back(MaterialPageWrapper::route(QStringLiteral("/"), buildLoadingScreen));
    table.topLevel.push_back(
        MaterialPageWrapper::route(QStringLiteral("/login"), buildLoginScreen, NavBar::unchanged,
                                   {loginPage(QStringLiteral("code/:mobile"), buildCodeScreen),
                                    loginPage(QStringLiteral("review/:status"), buildReviewScreen),
                                    loginPage(QStringLiteral("register"), buildRegisterAccount)}));
    table.topLevel.push_back(
        MaterialPageWrapper::route(QStringLiteral("/appSelection"), buildAppSelectionScreen));
    table.shellRoutes.push_back(MaterialPageWrapper::route(
        QStringLiteral("/home"), plainScreen<framework::WelcomePage>(), NavBar::shown));
    table.shellRoutes.push_back(
        MaterialPageWrapper::route(QStringLiteral("/profile"), buildProfileScreen, NavBar::shown));
    table.trailing.push_back(MaterialPageWrapper::route(QStringLiteral("/error"), buildErrorPage));
}

}  // namespace client
