#pragma once

#include "client/features/common/registration_module.h"

namespace client {

// The subject workspace's services for other features: the subject picker (SubjectPicker).
RegistrationModule subjectRegistration();

}  // namespace client
