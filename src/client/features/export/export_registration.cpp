#include "client/features/export/export_registration.h"

#include <memory>

#include "client/data/export/data_transformer.h"
#include "client/data/export/export_api_service.h"
#include "client/data/export/export_service.h"
#include "client/data/stores/export_store.h"
#include "framework/platform/file_picker.h"
#include "framework/platform/service_locator.h"
#include "models/api/export_api.h"
#include "models/api/mirror_api.h"

namespace client {

namespace {

QCoro::Task<> registerExportServices(framework::ServiceLocator& locator) {
    auto apiService = std::make_shared<ExportApiService>(locator.get<models::ExportApi>(),
                                                         locator.get<models::MirrorApi>());
    locator.registerSingleton(apiService);
    locator.registerSingleton(std::make_shared<DataTransformer>());
    auto exportService = std::make_shared<ExportService>(locator.get<framework::FilePicker>());
    locator.registerSingleton(exportService);
    locator.registerSingleton(std::make_shared<ExportStore>(apiService, exportService));
    co_return;
}

// The next account of a shared workstation must not see this one's chosen subjects (names
// included), metadata, preview or result.
QCoro::Task<> forgetExport(const QString&) {
    if (framework::getIt().isRegistered<ExportStore>())
        framework::getIt().get<ExportStore>()->reset();
    co_return;
}

}  // namespace

RegistrationModule exportRegistration() {
    return {.subsystem = QStringLiteral("data browsing and export"),
            .startup = {{StartupPhase::exportServices, registerExportServices,
                         QStringLiteral("ExportApiService")}},
            .teardown = {{TeardownPhase::researchStores, forgetExport}}};
}

}  // namespace client
