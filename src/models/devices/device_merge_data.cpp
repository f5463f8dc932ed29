#include "models/devices/device_merge_data.h"

namespace models {

namespace {

template <class T>
void readPage(const framework::Json& j, const char* key,
              std::optional<framework::PageResult<T>>& out) {
    if (!j.contains(key) || j[key].is_null()) return;
    out = framework::PageResult<T>::fromJson(j[key], &T::fromJson);
}

}  // namespace

DeviceMergeData DeviceMergeData::fromJson(const framework::Json& j) {
    framework::json::expectObject(j, "DeviceMergeData");
    DeviceMergeData d;
    readPage(j, "hrvPage", d.hrvPage);
    readPage(j, "heartRatePage", d.heartRatePage);
    readPage(j, "bloodOxygenPage", d.bloodOxygenPage);
    readPage(j, "sleepPage", d.sleepPage);
    readPage(j, "stepDetailPage", d.stepDetailPage);
    readPage(j, "stat7StressPage", d.stat7StressPage);
    readPage(j, "stat7BloodOxygenPage", d.stat7BloodOxygenPage);
    readPage(j, "stat7SleepPage", d.stat7SleepPage);
    readPage(j, "stat7StepDetailPage", d.stat7StepDetailPage);
    readPage(j, "stat7HeartPage", d.stat7HeartPage);
    readPage(j, "stat14StressPage", d.stat14StressPage);
    readPage(j, "stat14BloodOxygenPage", d.stat14BloodOxygenPage);
    readPage(j, "stat14SleepPage", d.stat14SleepPage);
    readPage(j, "stat14StepDetailPage", d.stat14StepDetailPage);
    readPage(j, "stat14HeartPage", d.stat14HeartPage);
    return d;
}

}  // namespace models
