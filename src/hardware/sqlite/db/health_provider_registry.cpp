#include "hardware/sqlite/db/health_provider_registry.h"

#include <memory>

#include "framework/platform/fire_and_forget.h"
#include "framework/platform/service_locator.h"
#include "hardware/sqlite/dao/health_record_writer.h"
#include "hardware/sqlite/db/health_providers.h"

namespace hardware {

namespace {

const QString kReadOnly = QStringLiteral("read_only");

template <class... Provider>
void registerEach(framework::ServiceLocator& locator,
                  const std::shared_ptr<HealthDatabase>& database, bool readOnly) {
    (locator.registerSingleton(std::make_shared<Provider>(database, readOnly),
                               readOnly ? kReadOnly : QString()),
     ...);
}

template <class... Provider>
void openEach(framework::ServiceLocator& locator, const QString& name) {
    (framework::fireAndForget(
         locator.get<Provider>(name)->open(QLatin1String(HealthDatabase::kFileName)),
         QStringLiteral("Opening %1 %2")
             .arg(QLatin1String(locator.get<Provider>(name)->table().name), name)),
     ...);
}

template <class... Provider>
struct HealthProviders {
    static void registerAll(framework::ServiceLocator& locator,
                            const std::shared_ptr<HealthDatabase>& database) {
        registerEach<Provider...>(locator, database, false);
        registerEach<Provider...>(locator, database, true);
    }
    static void openAll(framework::ServiceLocator& locator) {
        openEach<Provider...>(locator, QString());
        openEach<Provider...>(locator, kReadOnly);
    }
};

using AllProviders =
    HealthProviders<DwdBloodOxygenProvider, DwdStaticHRProvider, DwdHrvDataProvider,
                    DwdTemperatureDataProvider, DwdDetailStepProvider, DwdSleepDataProvider,
                    DwdTotalStepProvider, DwdDynamicHRProvider, DwdBloodPressureProvider>;

}  // namespace

void registerHealthProviders(framework::ServiceLocator& locator) {
    auto database = std::make_shared<HealthDatabase>();
    locator.registerSingleton(database);
    AllProviders::registerAll(locator, database);
    locator.registerSingleton(std::make_shared<HealthRecordWriter>(database));
}

void openHealthProviders(framework::ServiceLocator& locator) { AllProviders::openAll(locator); }

}  // namespace hardware
