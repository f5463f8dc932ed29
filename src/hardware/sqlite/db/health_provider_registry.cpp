#include "hardware/sqlite/db/health_provider_registry.h"

#include <memory>

#include "framework/platform/fire_and_forget.h"
#include "framework/platform/service_locator.h"
#include "hardware/sqlite/dao/health_record_writer.h"
#include "hardware/sqlite/db/band_providers.h"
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

// The nine health tables in their order of opening.
template <template <class...> class Apply>
using HealthTables = Apply<DwdBloodOxygenProvider, DwdStaticHRProvider, DwdHrvDataProvider,
                           DwdTemperatureDataProvider, DwdDetailStepProvider, DwdSleepDataProvider,
                           DwdTotalStepProvider, DwdDynamicHRProvider, DwdBloodPressureProvider>;

template <class... Provider>
struct Each {
    static void registerAll(framework::ServiceLocator& l, const std::shared_ptr<HealthDatabase>& d,
                            bool readOnly) {
        registerEach<Provider...>(l, d, readOnly);
    }
    static void openAll(framework::ServiceLocator& l, const QString& name) {
        openEach<Provider...>(l, name);
    }
};

using HealthProviders = HealthTables<Each>;
using BandProviders = Each<Dwd2318PPGProvider, Dwd2318EDAProvider, Dwd2318ACCProvider,
                           Dwd2318ActivityIntensityProvider>;
using ReadOnlyBandProviders = Each<Dwd2318ActivityIntensityProvider>;

}  // namespace

void registerHealthProviders(framework::ServiceLocator& locator) {
    auto database = std::make_shared<HealthDatabase>();
    locator.registerSingleton(database);
    HealthProviders::registerAll(locator, database, false);
    HealthProviders::registerAll(locator, database, true);
    ReadOnlyBandProviders::registerAll(locator, database, true);
    BandProviders::registerAll(locator, database, false);
    locator.registerSingleton(std::make_shared<HealthRecordWriter>(database));
}

void openHealthProviders(framework::ServiceLocator& locator) {
    HealthProviders::openAll(locator, QString());
    BandProviders::openAll(locator, QString());
    HealthProviders::openAll(locator, kReadOnly);
    ReadOnlyBandProviders::openAll(locator, kReadOnly);
}

}  // namespace hardware
