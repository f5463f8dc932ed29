#include "client/features/patient/patient_routes.h"

#include "client/features/patient/internal_outpatients.h"
#include "client/features/patient/internal_patient.h"
#include "client/features/patient/internal_patients.h"
#include "framework/platform/router.h"
#include "framework/platform/service_locator.h"
#include "models/api/profile_api.h"
#include "models/api/subject_api.h"
#include "models/stores/hospital_store.h"
#include "widgets/api/hospital_api.h"

namespace client {

namespace {

PatientServices patientServices() {
    auto& locator = framework::getIt();
    return {.api = locator.get<widgets::HospitalApi>(),
            .store = locator.get<models::HospitalStore>(),
            .profiles = locator.get<models::ProfileApi>(),
            .subjects = locator.get<models::SubjectApi>()};
}

}  // namespace

void registerPatientRoutes(RouteTable& table) {
    framework::Route patients;
    patients.path = QStringLiteral("/patients");
    patients.navBar = framework::NavBar::hidden;
    patients.builder = [](const framework::RouteState&) {
        return new InternalPatients(patientServices());
    };
    framework::Route detail;
    detail.path = QStringLiteral("detail");
    detail.navBar = framework::NavBar::hidden;
    detail.builder = [](const framework::RouteState&) {
        return new InternalPatient(patientServices());
    };
    patients.routes.push_back(std::move(detail));
    table.shellRoutes.push_back(std::move(patients));

    framework::Route outpatients;
    outpatients.path = QStringLiteral("/outpatients");
    outpatients.navBar = framework::NavBar::hidden;
    outpatients.builder = [](const framework::RouteState&) {
        return new InternalOutpatients(patientServices());
    };
    table.shellRoutes.push_back(std::move(outpatients));
}

}  // namespace client
