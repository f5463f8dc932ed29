#include "client/config/registration/registration_modules.h"

#include "client/config/registration/admin_registration.h"
#include "client/config/registration/agent_runtime_registration.h"
#include "client/config/registration/agent_stores_registration.h"
#include "client/config/registration/biosignal_registration.h"
#include "client/config/registration/chat_registration.h"
#include "client/config/registration/core_registration.h"
#include "client/config/registration/device_store_registration.h"
#include "client/config/registration/export_registration.h"
#include "client/config/registration/hardware_registration.h"
#include "client/config/registration/localization_registration.h"
#include "client/config/registration/patient_registration.h"
#include "client/config/registration/personal_agents_registration.h"
#include "client/config/registration/provider_registration.h"
#include "client/config/registration/research_projects_registration.h"
#include "client/config/registration/resource_registry_registration.h"
#include "client/config/registration/resources_registration.h"
#include "client/config/registration/rest_client_registration.h"
#include "client/config/registration/review_registration.h"
#include "client/config/registration/tool_system_registration.h"
#include "client/config/registration/ui_kit_registration.h"
#include "client/config/registration/workspace_registration.h"

namespace client {

std::vector<RegistrationModule> registrationModules(const StartupOptions& options) {
    return {
        coreRegistration(options),      uiKitRegistration(),
        workspaceRegistration(),        resourceRegistryRegistration(),
        questionnaireRegistration(),    chatRegistration(),
        researchRecordsRegistration(),  adminRegistration(),
        studioRegistration(),           localizationRegistration(),
        researchProjectsRegistration(), providerRegistration(),
        agentRuntimeRegistration(),     toolSystemRegistration(),
        agentStoresRegistration(),      resourcesRegistration(),
        personalAgentsRegistration(),   hardwareRegistration(),
        deviceStoreRegistration(),      biosignalRegistration(),
        patientRegistration(),          exportRegistration(),
        reviewRegistration(),
    };
}

}  // namespace client
