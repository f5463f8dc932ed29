#include "client/features/user/account_routes.h"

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

// A sub-page of "/login": the router's default page, sidebar hidden.
Route loginPage(QString path, framework::PageBuilder builder) {
    return {.path = std::move(path), .builder = std::move(builder), .navBar = NavBar::hidden};
}

}  // namespace

void registerAccountRoutes(RouteTable& table) {
    table.topLevel.push_back(
        MaterialPageWrapper::route(QStringLiteral("/"), plainScreen<framework::LoadingScreen>()));
    table.topLevel.push_back(MaterialPageWrapper::route(
        QStringLiteral("/login"), plainScreen<framework::LoginScreen>(), NavBar::unchanged,
        {loginPage(QStringLiteral("code/:mobile"), plainScreen<framework::CodeScreen>()),
         loginPage(QStringLiteral("review/:status"),
                   [](const RouteState& state) {
                       return new framework::ReviewScreen(state.intPathParameter("status"));
                   }),
         loginPage(QStringLiteral("register"), plainScreen<framework::RegisterAccount>())}));
    table.topLevel.push_back(MaterialPageWrapper::route(
        QStringLiteral("/appSelection"), plainScreen<framework::AppSelectionScreen>()));
    table.shellRoutes.push_back(MaterialPageWrapper::route(
        QStringLiteral("/home"), plainScreen<framework::WelcomePage>(), NavBar::shown));
    table.shellRoutes.push_back(MaterialPageWrapper::route(
        QStringLiteral("/profile"), plainScreen<framework::ProfileScreen>(), NavBar::shown));
    table.trailing.push_back(
        MaterialPageWrapper::route(QStringLiteral("/error"), plainScreen<framework::ErrorPage>()));
}

}  // namespace client
