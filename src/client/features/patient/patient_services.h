#pragma once

#include <memory>

namespace models {
class HospitalStore;
class ProfileApi;
class SubjectApi;
}  // namespace models

namespace widgets {
class HospitalApi;
}

namespace client {

// What the hospital patient pages use: the hospital client, the hospital store (the chosen
// patient and visit), the profile client (the clinician's own patients) and the subject client
// (enrolment). The patient routes fill it.
struct PatientServices {
    std::shared_ptr<widgets::HospitalApi> api;
    std::shared_ptr<models::HospitalStore> store;
    std::shared_ptr<models::ProfileApi> profiles;
    std::shared_ptr<models::SubjectApi> subjects;
};

}  // namespace client
