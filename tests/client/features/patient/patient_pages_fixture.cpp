#include "client/features/patient/patient_pages_fixture.h"

#include "client/data/project_api.h"
#include "client/data/project_repository.h"
#include "client/data/research_repository.h"
#include "client/data/stores/project_store.h"
#include "client/features/patient/patient_routes.h"
#include "models/api/profile_api.h"
#include "models/stores/hospital_store.h"
#include "widgets/api/hospital_api.h"

namespace testing_support {

void PatientPagesTest::SetUp() {
    ShellTest::SetUp();
    auto& getIt = framework::getIt();
    hospital = std::make_shared<models::HospitalStore>();
    getIt.registerSingleton<models::HospitalStore>(hospital);
    getIt.registerSingleton<widgets::HospitalApi>(std::make_shared<widgets::HospitalApi>(dio));
    getIt.registerSingleton<models::ProfileApi>(std::make_shared<models::ProfileApi>(dio));
    getIt.registerSingleton<client::ProjectStore>(std::make_shared<client::ProjectStore>(
        std::make_shared<client::ProjectRepository>(std::make_shared<client::ProjectApi>(dio))));
    getIt.registerSingleton<client::ResearchRepository>(
        std::make_shared<client::ResearchRepository>(getIt.get<client::ResearchApi>()));
    client::RouteTable table;
    client::registerPatientRoutes(table);
    for (framework::Route& route : table.shellRoutes) extraShellRoutes.push_back(route);
    loginDemo();
    openWindow();
}

void PatientPagesTest::TearDown() {
    waitUntil([this] { return dio->dio().requestsInFlight() == 0; });
    window.reset();
    router.reset();
    auto& getIt = framework::getIt();
    getIt.unregister<client::ResearchRepository>();
    getIt.unregister<client::ProjectStore>();
    getIt.unregister<models::ProfileApi>();
    getIt.unregister<widgets::HospitalApi>();
    getIt.unregister<models::HospitalStore>();
    ShellTest::TearDown();
}

}  // namespace testing_support
