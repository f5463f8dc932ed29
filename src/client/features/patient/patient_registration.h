#pragma once

#include "client/features/common/registration_module.h"

namespace client {

// Clinical records review: the subject page's profile view of a subject who is a hospital
// patient (InternalProfileDetail as the ProfileDetailFactory).
RegistrationModule patientRegistration();

}  // namespace client
