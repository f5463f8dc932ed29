// The ring settings card's reading of an automatic-configuration reply and of option values,
// over any JSON text. Nothing throws; a key the reply lacks keeps its default; a week mask
// written back as its day list reads back the same.
#include <QByteArray>
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "chat/widgets/card/sub_widgets/device_setting_models.h"
#include "framework/core/json/json.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto parsed = framework::json::tryParse(
        QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!parsed) return 0;
    using chat::DeviceSettingAutoConfigSnapshot;
    const DeviceSettingAutoConfigSnapshot snapshot =
        DeviceSettingAutoConfigSnapshot::fromDicData(*parsed);
    const DeviceSettingAutoConfigSnapshot defaults;
    if (!parsed->is_object() || !parsed->contains("weekValue")) {
        fuzzing::check(snapshot.weekMask == defaults.weekMask, "a missing week keeps its default");
    }
    if (!parsed->is_object() || !parsed->contains("heartEndMinute")) {
        fuzzing::check(snapshot.endMinute == defaults.endMinute, "a missing end keeps its default");
    }
    (void)chat::looseInteger(*parsed);

    if (snapshot.weekMask >= 0 && snapshot.weekMask < 128) {
        QStringList days;
        for (int i = 0; i < 7; ++i) days << QString::number((snapshot.weekMask >> i) & 1);
        const auto again = DeviceSettingAutoConfigSnapshot::readWeekMask(days.join(u'-'));
        fuzzing::check(again == snapshot.weekMask, "a day list reads back as its mask");
    }
    return 0;
}
