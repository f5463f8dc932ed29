#include "client/features/dashboard/dashboard_routes.h"

#include "client/data/research_api.h"
#include "client/data/services/optional_service.h"
#include "client/data/stores/account_open_problem.h"
#include "client/data/stores/research_store.h"
#include "client/features/common/global.h"
#include "client/features/dashboard/dashboard.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/auth_store.h"
#include "models/api/session_api.h"
#include "models/api/subject_api.h"
#include "quintarel/app/murn_screen_services.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/widgets/create_murn_dialog.h"

namespace client {

namespace {

Dashboard::Services dashboardServices() {
    return {.auth = framework::getIt().get<framework::AuthStore>(),
            .api = optionalService<ResearchApi>("ResearchApi"),
            .research = optionalService<ResearchStore>("ResearchStore"),
            .subjects = optionalService<models::SubjectApi>("SubjectApi"),
            .sessions = optionalService<models::SessionApi>("SessionApi"),
            // The personal agents start after login, possibly after the page is built.
            .murns = []() -> std::shared_ptr<quintarel::MurnStore> {
                auto& locator = framework::getIt();
                if (!locator.isRegistered<quintarel::MurnStore>()) return nullptr;
                return locator.get<quintarel::MurnStore>();
            },
            .createMurn = [](QWidget* context) -> QDialog* {
                return quintarel::CreateMurnDialog::open(
                    context, quintarel::murnPageServicesOf(framework::getIt()));
            },
            .openMurnList = [] { Global::go(QStringLiteral("/murns")); },
            .prefs = framework::getIt().get<framework::SharedPreferenceHelper>(),
            .accountProblem = optionalService<AccountOpenProblem>("AccountOpenProblem")};
}

}  // namespace

void registerDashboardRoutes(RouteTable& table) {
    table.shellRoutes.push_back(shellPage(QStringLiteral("/dashboard"), framework::NavBar::shown,
                                          [] { return new Dashboard(dashboardServices()); }));
}

}  // namespace client
