#include "client/config/registration/registration_modules.h"

#include "client/config/registration/core_registration.h"
#include "client/config/registration/localization_registration.h"
#include "client/config/registration/research_projects_registration.h"
#include "client/config/registration/rest_client_registration.h"
#include "client/config/registration/ui_kit_registration.h"
#include "client/config/registration/workspace_registration.h"

namespace client {

std::vector<RegistrationModule> registrationModules(const StartupOptions& options) {
    return {coreRegistration(options),   uiKitRegistration(),           workspaceRegistration(),
            questionnaireRegistration(), researchRecordsRegistration(), studioRegistration(),
            localizationRegistration(),  researchProjectsRegistration()};
}

}  // namespace client
