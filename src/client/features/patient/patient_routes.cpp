#include "client/features/patient/patient_routes.h"

#include "client/features/patient/internal_outpatients.h"
#include "client/features/patient/internal_patient.h"
#include "client/features/patient/internal_patients.h"
#include "framework/platform/router.h"

namespace client {

void registerPatientRoutes(RouteTable& table) {
    framework::Route patients;
    patients.path = QStringLiteral("/patients");
    patients.navBar = framework::NavBar::hidden;
    patients.builder = [](const framework::RouteState&) { return new InternalPatients; };
    framework::Route detail;
    detail.path = QStringLiteral("detail");
    detail.navBar = framework::NavBar::hidden;
    detail.builder = [](const framework::RouteState&) { return new InternalPatient; };
    patients.routes.push_back(std::move(detail));
    table.shellRoutes.push_back(std::move(patients));

    framework::Route outpatients;
    outpatients.path = QStringLiteral("/outpatients");
    outpatients.navBar = framework::NavBar::hidden;
    outpatients.builder = [](const framework::RouteState&) { return new InternalOutpatients; };
    table.shellRoutes.push_back(std::move(outpatients));
}

}  // namespace client
