#include "client/app/registration/registration_modules.h"

#include "client/app/registration/agent_runtime_registration.h"
#include "client/app/registration/agent_stores_registration.h"
#include "client/app/registration/chat_registration.h"
#include "client/app/registration/core_registration.h"
#include "client/app/registration/file_preview_debug_registration.h"
#include "client/app/registration/hardware_registration.h"
#include "client/app/registration/localization_registration.h"
#include "client/app/registration/provider_registration.h"
#include "client/app/registration/research_projects_registration.h"
#include "client/app/registration/resource_registry_registration.h"
#include "client/app/registration/resources_registration.h"
#include "client/app/registration/rest_client_registration.h"
#include "client/app/registration/scenario_registration.h"
#include "client/app/registration/tool_system_registration.h"
#include "client/app/registration/ui_kit_registration.h"
#include "client/app/registration/workspace_registration.h"
#include "client/features/device/device_store_registration.h"
#include "client/features/export/export_registration.h"
#include "client/features/map/dizore_registration.h"
#include "client/features/murn/murn_hub_registration.h"
#include "client/features/murn/murn_panels_registration.h"
#include "client/features/murn/personal_agents_registration.h"
#include "client/features/patient/patient_registration.h"
#include "client/features/review/review_registration.h"
#include "client/features/scholar/research_bench_registration.h"
#include "client/features/solution/solution_stores_registration.h"
#include "client/features/subject/biosignal_registration.h"
#include "client/features/subject/subject_registration.h"
#include "client/features/user/admin_registration.h"
#include "client/features/zareve/zareve_registration.h"

namespace client {

std::vector<RegistrationModule> registrationModules(const StartupOptions& options) {
    return {
        coreRegistration(options),     uiKitRegistration(),
        workspaceRegistration(),       resourceRegistryRegistration(),
        questionnaireRegistration(),   chatRegistration(),
        researchRecordsRegistration(), researchBenchRegistration(),
        adminRegistration(),           studioRegistration(),
        localizationRegistration(),    researchProjectsRegistration(),
        providerRegistration(),        agentRuntimeRegistration(),
        toolSystemRegistration(),      agentStoresRegistration(),
        resourcesRegistration(),       murnHubRegistration(),
        murnPanelsRegistration(),      personalAgentsRegistration(),
        hardwareRegistration(),        deviceStoreRegistration(),
        biosignalRegistration(),       patientRegistration(),
        exportRegistration(),          reviewRegistration(),
        subjectRegistration(),         scenarioRegistration(),
        dizoreRegistration(),          filePreviewDebugRegistration(),
        zareveRegistration(),          solutionStoresRegistration(),
    };
}

}  // namespace client
