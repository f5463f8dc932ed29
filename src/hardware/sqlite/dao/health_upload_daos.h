#pragma once

#include <memory>

#include "hardware/sqlite/dao/health_upload_dao.h"
#include "hardware/sqlite/db/health_providers.h"

namespace models {
class DeviceRepository;
}

namespace hardware {

// The eight health uploads, one per table, each over the default provider of its table.

class DwdBloodOxygenDao : public HealthUploadDao<DwdBloodOxygenProvider> {
public:
    DwdBloodOxygenDao(std::shared_ptr<DwdBloodOxygenProvider> provider,
                      std::shared_ptr<models::DeviceRepository> repository);
};

class DwdStaticHRDao : public HealthUploadDao<DwdStaticHRProvider> {
public:
    DwdStaticHRDao(std::shared_ptr<DwdStaticHRProvider> provider,
                   std::shared_ptr<models::DeviceRepository> repository);
};

class DwdHrvDao : public HealthUploadDao<DwdHrvDataProvider> {
public:
    DwdHrvDao(std::shared_ptr<DwdHrvDataProvider> provider,
              std::shared_ptr<models::DeviceRepository> repository);
};

class DwdTemperatureDao : public HealthUploadDao<DwdTemperatureDataProvider> {
public:
    DwdTemperatureDao(std::shared_ptr<DwdTemperatureDataProvider> provider,
                      std::shared_ptr<models::DeviceRepository> repository);
};

class DwdDetailStepDao : public HealthUploadDao<DwdDetailStepProvider> {
public:
    DwdDetailStepDao(std::shared_ptr<DwdDetailStepProvider> provider,
                     std::shared_ptr<models::DeviceRepository> repository);
};

class DwdSleepDao : public HealthUploadDao<DwdSleepDataProvider> {
public:
    DwdSleepDao(std::shared_ptr<DwdSleepDataProvider> provider,
                std::shared_ptr<models::DeviceRepository> repository);
};

class DwdTotalStepDao : public HealthUploadDao<DwdTotalStepProvider> {
public:
    DwdTotalStepDao(std::shared_ptr<DwdTotalStepProvider> provider,
                    std::shared_ptr<models::DeviceRepository> repository);
};

class DwdDynamicHrDao : public HealthUploadDao<DwdDynamicHRProvider> {
public:
    DwdDynamicHrDao(std::shared_ptr<DwdDynamicHRProvider> provider,
                    std::shared_ptr<models::DeviceRepository> repository);
};

// Registered for the blood-pressure and RR-interval kinds, which have no upload.
class DwdBloodPressureDao {};
class DwdRriDao {};

}  // namespace hardware
