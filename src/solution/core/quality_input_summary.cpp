#include "solution/core/quality_input_summary.h"

#include "framework/core/json/value_text.h"

namespace solution {

QList<QualityDeviceEntry> qualityDeviceSummary(const Json& inputSummary) {
    using framework::json::memberOrNull;
    QList<QualityDeviceEntry> out;
    const Json* device = &memberOrNull(inputSummary, "device");
    if (device->is_null()) device = &memberOrNull(inputSummary, "deviceProfile");
    // The first entry that is there at all decides, even when its text is empty.
    auto firstPresent = [device](std::initializer_list<const char*> keys) -> QString {
        for (const char* key : keys) {
            const Json& value = memberOrNull(*device, key);
            if (!value.is_null()) return framework::json::valueText(value);
        }
        return {};
    };
    if (device->is_object()) {
        if (const QString name = firstPresent({"name", "deviceName", "model"}); !name.isEmpty())
            out.append({QStringLiteral("设备"), name});
        if (const QString version = firstPresent({"version", "firmwareVersion"});
            !version.isEmpty())
            out.append({QStringLiteral("版本"), version});
    } else if (device->is_string() && !device->get<std::string>().empty()) {
        out.append({QStringLiteral("设备"), framework::json::utf8Text(device->get<std::string>())});
    }
    const Json& toolId = memberOrNull(inputSummary, "toolId");
    const bool named = !out.isEmpty() && out.first().first == QStringLiteral("设备");
    if (toolId.is_string() && !toolId.get<std::string>().empty() && !named)
        out.append({QStringLiteral("工具"), framework::json::utf8Text(toolId.get<std::string>())});
    return out;
}

QualitySourceRecords qualitySourceRecords(const Json& inputSummary) {
    using framework::json::memberOrNull;
    QualitySourceRecords out;
    for (const char* key : {"sourceRecords", "sourceRecordReferences", "records"}) {
        const Json& value = memberOrNull(inputSummary, key);
        if (value.is_null()) continue;
        if (!value.is_array()) return out;
        for (const Json& element : value) {
            if (!element.is_object()) continue;
            try {
                out.records.append(SourceRecordReference::fromJson(element));
            } catch (const framework::JsonDecodeError&) {
                ++out.skipped;
            }
        }
        return out;
    }
    return out;
}

}  // namespace solution
