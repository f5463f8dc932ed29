#include "hardware/sqlite/dao/health_upload_daos.h"

namespace hardware {

DwdBloodOxygenDao::DwdBloodOxygenDao(std::shared_ptr<DwdBloodOxygenProvider> provider,
                                     std::shared_ptr<models::DeviceRepository> repository)
    : HealthUploadDao(std::move(provider), std::move(repository),
                      &models::DeviceRepository::reportSpo2Record,
                      {.beforeResend = "血氧需要更新的数据 ",
                       .uploadFailed = "上报血氧发生错误 ",
                       .marked = "血氧修改数据库数据成功",
                       .markingFailed = "血氧修改数据库数据发生错误 ",
                       .piecesPrefix = nullptr,
                       .emptyText = nullptr,
                       .resultWhenEmpty = false}) {}

DwdStaticHRDao::DwdStaticHRDao(std::shared_ptr<DwdStaticHRProvider> provider,
                               std::shared_ptr<models::DeviceRepository> repository)
    : HealthUploadDao(std::move(provider), std::move(repository),
                      &models::DeviceRepository::reportStaticHR,
                      {.beforeResend = "静态心率需要更新的数据 ",
                       .uploadFailed = "上报静态心率发生错误 ",
                       .marked = "静态心率修改数据库数据成功",
                       .markingFailed = "静态心率修改数据库数据发生错误 ",
                       .piecesPrefix = "心率上报长度过大，分",
                       .emptyText = nullptr,
                       .resultWhenEmpty = false}) {}

DwdHrvDao::DwdHrvDao(std::shared_ptr<DwdHrvDataProvider> provider,
                     std::shared_ptr<models::DeviceRepository> repository)
    : HealthUploadDao(std::move(provider), std::move(repository),
                      &models::DeviceRepository::reportHRV,
                      {.beforeResend = "HRV需要更新的数据 ",
                       .uploadFailed = "上报HRV发生错误 ",
                       .marked = "HRV修改数据库数据成功",
                       .markingFailed = "HRV修改数据库数据发生错误 ",
                       .piecesPrefix = nullptr,
                       .emptyText = nullptr,
                       .resultWhenEmpty = false}) {}

DwdTemperatureDao::DwdTemperatureDao(std::shared_ptr<DwdTemperatureDataProvider> provider,
                                     std::shared_ptr<models::DeviceRepository> repository)
    : HealthUploadDao(std::move(provider), std::move(repository),
                      &models::DeviceRepository::reportTemperatureRecord,
                      {.beforeResend = "皮温数据需要更新的数据 ",
                       .uploadFailed = "上报皮温数据发生错误 ",
                       .marked = "皮温数据修改数据库数据成功",
                       .markingFailed = "皮温数据修改数据库数据发生错误 ",
                       .piecesPrefix = "皮温数据上报长度过大，分",
                       .emptyText = nullptr,
                       .resultWhenEmpty = true}) {}

DwdDetailStepDao::DwdDetailStepDao(std::shared_ptr<DwdDetailStepProvider> provider,
                                   std::shared_ptr<models::DeviceRepository> repository)
    : HealthUploadDao(std::move(provider), std::move(repository),
                      &models::DeviceRepository::reportStepDetail,
                      {.beforeResend = "步数详情需要更新的数据 ",
                       .uploadFailed = "上报步数详情发生错误 ",
                       .marked = "步数详情修改数据库数据成功",
                       .markingFailed = "步数详情修改数据库数据发生错误 ",
                       .piecesPrefix = nullptr,
                       .emptyText = nullptr,
                       .resultWhenEmpty = false}) {}

DwdSleepDao::DwdSleepDao(std::shared_ptr<DwdSleepDataProvider> provider,
                         std::shared_ptr<models::DeviceRepository> repository)
    : HealthUploadDao(std::move(provider), std::move(repository),
                      &models::DeviceRepository::reportSleep,
                      {.beforeResend = "睡眠数据需要更新的数据 ",
                       .uploadFailed = "上报睡眠数据发生错误 ",
                       .marked = "睡眠数据修改数据库数据成功",
                       .markingFailed = "睡眠数据修改数据库数据发生错误 ",
                       .piecesPrefix = nullptr,
                       .emptyText = nullptr,
                       .resultWhenEmpty = false}) {}

DwdTotalStepDao::DwdTotalStepDao(std::shared_ptr<DwdTotalStepProvider> provider,
                                 std::shared_ptr<models::DeviceRepository> repository)
    : HealthUploadDao(std::move(provider), std::move(repository),
                      &models::DeviceRepository::reportTotalStep,
                      {.beforeResend = "总步数需要更新的数据 ",
                       .uploadFailed = "上报总步数发生错误 ",
                       .marked = "总步数修改数据库数据成功",
                       .markingFailed = "总步数修改数据库数据发生错误 ",
                       .piecesPrefix = nullptr,
                       .emptyText = "总步数数据为空",
                       .resultWhenEmpty = false}) {}

DwdDynamicHrDao::DwdDynamicHrDao(std::shared_ptr<DwdDynamicHRProvider> provider,
                                 std::shared_ptr<models::DeviceRepository> repository)
    : HealthUploadDao(std::move(provider), std::move(repository),
                      &models::DeviceRepository::reportDynamicHR,
                      {.beforeResend = "动态心率需要更新的数据 ",
                       .uploadFailed = "上报动态心率发生错误 ",
                       .marked = "动态心率修改数据库数据成功",
                       .markingFailed = "动态心率修改数据库数据发生错误 ",
                       .piecesPrefix = nullptr,
                       .emptyText = nullptr,
                       .resultWhenEmpty = false}) {}

}  // namespace hardware
