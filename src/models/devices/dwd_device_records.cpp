#include "models/devices/dwd_device_records.h"

#include "framework/core/json/format_error.h"
#include "framework/core/json/json_fields_dom.h"

namespace models {

namespace json = framework::json;
using framework::Json;

namespace {

// "<name>{key: value, ...}" over the written JSON, "update" left out unless asked for.
QString debugText(const char* name, const Json& j, bool withUpdate) {
    QString out = QLatin1String(name) + u'{';
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!withUpdate && it.key() == "update") continue;
        if (!first) out += QStringLiteral(", ");
        first = false;
        out += framework::json::utf8Text(it.key()) + QStringLiteral(": ");
        out += it->is_string() ? framework::json::utf8Text(it->get<std::string>())
                               : framework::json::dump(*it);
    }
    return out + u'}';
}

constexpr auto kSleepFields = json::fields<DwdDeviceSleepData>(
    "DwdDeviceSleepData", json::required("deviceId", &DwdDeviceSleepData::deviceId),
    json::required("recordTime", &DwdDeviceSleepData::recordTime),
    json::required("arraySleepQuality", &DwdDeviceSleepData::arraySleepQuality),
    json::required("sleepUnitLength", &DwdDeviceSleepData::sleepUnitLength),
    json::field("goBedTime", &DwdDeviceSleepData::goBedTime),
    json::field("fallAsleepTime", &DwdDeviceSleepData::fallAsleepTime),
    json::field("wakeUpTime", &DwdDeviceSleepData::wakeUpTime),
    json::field("deepSleepPartCnt", &DwdDeviceSleepData::deepSleepPartCnt),
    json::field("sleepEfficiency", &DwdDeviceSleepData::sleepEfficiency),
    json::field("sleepLatency", &DwdDeviceSleepData::sleepLatency),
    json::field("sleepScore", &DwdDeviceSleepData::sleepScore),
    json::field("sleepScoreOrign", &DwdDeviceSleepData::sleepScoreOrign),
    json::field("snoreFreq", &DwdDeviceSleepData::snoreFreq),
    json::field("validData", &DwdDeviceSleepData::validData),
    json::field("update", &DwdDeviceSleepData::update));

constexpr auto kSpo2Fields = json::fields<DwdDeviceSpo2Data>(
    "DwdDeviceSpo2Data", json::required("deviceId", &DwdDeviceSpo2Data::deviceId),
    json::required("recordTime", &DwdDeviceSpo2Data::recordTime),
    json::required("bloodOxygen", &DwdDeviceSpo2Data::bloodOxygen),
    json::field("update", &DwdDeviceSpo2Data::update));

constexpr auto kStaticHeartFields = json::fields<DwdDeviceStaticHeartData>(
    "DwdDeviceStaticHeartData", json::required("deviceId", &DwdDeviceStaticHeartData::deviceId),
    json::required("recordTime", &DwdDeviceStaticHeartData::recordTime),
    json::required("onceHeartValue", &DwdDeviceStaticHeartData::onceHeartValue),
    json::field("update", &DwdDeviceStaticHeartData::update));

constexpr auto kDynamicHeartFields = json::fields<DwdDeviceDynamicHeartData>(
    "DwdDeviceDynamicHeartData", json::field("deviceId", &DwdDeviceDynamicHeartData::deviceId),
    json::field("recordTime", &DwdDeviceDynamicHeartData::recordTime),
    json::field("arrayDynamicHR", &DwdDeviceDynamicHeartData::arrayDynamicHR),
    json::field("update", &DwdDeviceDynamicHeartData::update));

constexpr auto kHrvFields = json::fields<DwdDeviceHrvData>(
    "DwdDeviceHrvData", json::required("deviceId", &DwdDeviceHrvData::deviceId),
    json::required("recordTime", &DwdDeviceHrvData::recordTime),
    json::required("hrv", &DwdDeviceHrvData::hrv),
    json::required("vascularAging", &DwdDeviceHrvData::vascularAging),
    json::required("stress", &DwdDeviceHrvData::stress),
    json::required("highBloodPressure", &DwdDeviceHrvData::highBloodPressure),
    json::required("lowBloodPressure", &DwdDeviceHrvData::lowBloodPressure),
    json::required("heartRate", &DwdDeviceHrvData::heartRate),
    json::field("update", &DwdDeviceHrvData::update));

constexpr auto kTemperatureFields = json::fields<DwdDeviceTemperatureData>(
    "DwdDeviceTemperatureData", json::required("deviceId", &DwdDeviceTemperatureData::deviceId),
    json::required("recordTime", &DwdDeviceTemperatureData::recordTime),
    json::required("temperature", &DwdDeviceTemperatureData::temperature),
    json::field("bodyTemperature", &DwdDeviceTemperatureData::bodyTemperature),
    json::field("ambientTemperature", &DwdDeviceTemperatureData::ambientTemperature),
    json::field("update", &DwdDeviceTemperatureData::update));

constexpr auto kTotalStepFields = json::fields<DwdDeviceTotalStepData>(
    "DwdDeviceTotalStepData", json::required("deviceId", &DwdDeviceTotalStepData::deviceId),
    json::required("recordTime", &DwdDeviceTotalStepData::recordTime),
    json::required("totalStep", &DwdDeviceTotalStepData::totalStep),
    json::required("calories", &DwdDeviceTotalStepData::calories),
    json::required("distance", &DwdDeviceTotalStepData::distance),
    json::required("goal", &DwdDeviceTotalStepData::goal),
    json::required("exerciseTime", &DwdDeviceTotalStepData::exerciseTime),
    json::field("update", &DwdDeviceTotalStepData::update));

constexpr auto kDetailStepFields = json::fields<DwdDeviceDetailStepData>(
    "DwdDeviceDetailStepData", json::required("deviceId", &DwdDeviceDetailStepData::deviceId),
    json::required("recordTime", &DwdDeviceDetailStepData::recordTime),
    json::required("totalStep", &DwdDeviceDetailStepData::totalStep),
    json::required("calories", &DwdDeviceDetailStepData::calories),
    json::required("distance", &DwdDeviceDetailStepData::distance),
    json::required("arraySteps", &DwdDeviceDetailStepData::arraySteps),
    json::field("update", &DwdDeviceDetailStepData::update));

constexpr auto kBloodPressureFields = json::fields<DwdDeviceBloodPressureData>(
    "DwdDeviceBloodPressureData", json::required("deviceId", &DwdDeviceBloodPressureData::deviceId),
    json::required("recordTime", &DwdDeviceBloodPressureData::recordTime),
    json::required("systolicBP", &DwdDeviceBloodPressureData::systolicBP),
    json::required("diastolicBP", &DwdDeviceBloodPressureData::diastolicBP),
    json::required("bpm", &DwdDeviceBloodPressureData::bpm),
    json::required("flag", &DwdDeviceBloodPressureData::flag),
    json::field("update", &DwdDeviceBloodPressureData::update));

constexpr auto kServerBloodPressureFields = json::fields<DwdDeviceBloodPressureData>(
    "DwdDeviceBloodPressureData", json::required("deviceId", &DwdDeviceBloodPressureData::deviceId),
    json::required("recordTime", &DwdDeviceBloodPressureData::recordTime),
    json::required("systolicBp", &DwdDeviceBloodPressureData::systolicBP),
    json::required("diastolicBp", &DwdDeviceBloodPressureData::diastolicBP),
    json::required("bpm", &DwdDeviceBloodPressureData::bpm),
    json::required("flag", &DwdDeviceBloodPressureData::flag),
    json::field("update", &DwdDeviceBloodPressureData::update));

constexpr auto kRealtimeFields = json::fields<DwdDeviceRealtimeActivityData>(
    "DwdDeviceRealtimeActivityData",
    json::field("deviceId", &DwdDeviceRealtimeActivityData::deviceId),
    json::field("recordTime", &DwdDeviceRealtimeActivityData::recordTime),
    json::field("heartRate", &DwdDeviceRealtimeActivityData::heartRate),
    json::field("step", &DwdDeviceRealtimeActivityData::step),
    json::field("calories", &DwdDeviceRealtimeActivityData::calories),
    json::field("distance", &DwdDeviceRealtimeActivityData::distance),
    json::field("exerciseMinutes", &DwdDeviceRealtimeActivityData::exerciseMinutes),
    json::field("exerciseTime", &DwdDeviceRealtimeActivityData::exerciseTime),
    json::field("temperatureData", &DwdDeviceRealtimeActivityData::temperatureData),
    json::field("bloodOxygen", &DwdDeviceRealtimeActivityData::bloodOxygen),
    json::field("update", &DwdDeviceRealtimeActivityData::update));

}  // namespace

Json DwdDeviceSleepDataItem::toJson() const {
    return Json{{"recordTime", recordTime}, {"sleepQuality", sleepQuality}};
}

DwdDeviceSleepData DwdDeviceSleepData::fromJson(const Json& j) { return kSleepFields.decode(j); }
DwdDeviceSleepData DwdDeviceSleepData::fromDom(const json::DomValue& v) {
    return kSleepFields.decodeDom(v);
}
Json DwdDeviceSleepData::toJson() const { return kSleepFields.encode(*this); }
void DwdDeviceSleepData::appendJson(QByteArray& out) const { kSleepFields.encodeText(*this, out); }
QString DwdDeviceSleepData::toString() const {
    return debugText("DwdDeviceSleepData", toJson(), true);
}

QList<std::optional<qint64>> parseSleepStages(QStringView text) {
    QList<std::optional<qint64>> codes;
    if (text.isEmpty()) return codes;
    for (QStringView piece : text.split(u',')) {
        bool ok = false;
        const qint64 code = piece.toLongLong(&ok);
        codes.append(ok ? std::optional(code) : std::nullopt);
    }
    return codes;
}

QList<qint64> DwdDeviceSleepData::perMinutesQuality() const {
    const QList<std::optional<qint64>> parsed = parseSleepStages(arraySleepQuality);
    QList<qint64> codes;
    codes.reserve(parsed.size());
    for (const auto& code : parsed) {
        if (!code) {
            throw framework::FormatError(
                QStringLiteral("arraySleepQuality: no integer at position ") +
                QString::number(codes.size()));
        }
        codes.append(*code);
    }
    return codes;
}

QList<DwdDeviceSleepDataItem> DwdDeviceSleepData::perMinutesQualityWithTime() const {
    QList<DwdDeviceSleepDataItem> points;
    for (qint64 code : perMinutesQuality()) {
        if (code >= 5) continue;
        points.append({recordTime + 60000 * points.size(), code});
    }
    return points;
}

DwdDeviceSpo2Data DwdDeviceSpo2Data::fromJson(const Json& j) { return kSpo2Fields.decode(j); }
DwdDeviceSpo2Data DwdDeviceSpo2Data::fromDom(const json::DomValue& v) {
    return kSpo2Fields.decodeDom(v);
}
Json DwdDeviceSpo2Data::toJson() const { return kSpo2Fields.encode(*this); }
void DwdDeviceSpo2Data::appendJson(QByteArray& out) const { kSpo2Fields.encodeText(*this, out); }
QString DwdDeviceSpo2Data::toString() const {
    return debugText("DwdDeviceSpo2Data", toJson(), false);
}

DwdDeviceStaticHeartData DwdDeviceStaticHeartData::fromJson(const Json& j) {
    return kStaticHeartFields.decode(j);
}
DwdDeviceStaticHeartData DwdDeviceStaticHeartData::fromDom(const json::DomValue& v) {
    return kStaticHeartFields.decodeDom(v);
}
Json DwdDeviceStaticHeartData::toJson() const { return kStaticHeartFields.encode(*this); }
void DwdDeviceStaticHeartData::appendJson(QByteArray& out) const {
    kStaticHeartFields.encodeText(*this, out);
}
QString DwdDeviceStaticHeartData::toString() const {
    return debugText("DwdDeviceStaticHeartData", toJson(), false);
}

Json DwdDeviceDynamicHeartData::toJson() const { return kDynamicHeartFields.encode(*this); }
void DwdDeviceDynamicHeartData::appendJson(QByteArray& out) const {
    kDynamicHeartFields.encodeText(*this, out);
}
QString DwdDeviceDynamicHeartData::toString() const {
    return debugText("DwdDeviceDynamicHeartData", toJson(), false);
}

DwdDeviceHrvData DwdDeviceHrvData::fromJson(const Json& j) { return kHrvFields.decode(j); }
DwdDeviceHrvData DwdDeviceHrvData::fromDom(const json::DomValue& v) {
    return kHrvFields.decodeDom(v);
}
Json DwdDeviceHrvData::toJson() const { return kHrvFields.encode(*this); }
void DwdDeviceHrvData::appendJson(QByteArray& out) const { kHrvFields.encodeText(*this, out); }
QString DwdDeviceHrvData::toString() const {
    return debugText("DwdDeviceHrvData", toJson(), false);
}

DwdDeviceTemperatureData DwdDeviceTemperatureData::fromJson(const Json& j) {
    return kTemperatureFields.decode(j);
}
DwdDeviceTemperatureData DwdDeviceTemperatureData::fromDom(const json::DomValue& v) {
    return kTemperatureFields.decodeDom(v);
}
Json DwdDeviceTemperatureData::toJson() const { return kTemperatureFields.encode(*this); }
void DwdDeviceTemperatureData::appendJson(QByteArray& out) const {
    kTemperatureFields.encodeText(*this, out);
}
QString DwdDeviceTemperatureData::toString() const {
    return debugText("DwdDeviceTemperatureData", toJson(), true);
}

DwdDeviceTotalStepData DwdDeviceTotalStepData::fromJson(const Json& j) {
    return kTotalStepFields.decode(j);
}
Json DwdDeviceTotalStepData::toJson() const { return kTotalStepFields.encode(*this); }
void DwdDeviceTotalStepData::appendJson(QByteArray& out) const {
    kTotalStepFields.encodeText(*this, out);
}
QString DwdDeviceTotalStepData::toString() const {
    return debugText("DwdDeviceTotalStepData", toJson(), false);
}

DwdDeviceDetailStepData DwdDeviceDetailStepData::fromJson(const Json& j) {
    return kDetailStepFields.decode(j);
}
DwdDeviceDetailStepData DwdDeviceDetailStepData::fromDom(const json::DomValue& v) {
    return kDetailStepFields.decodeDom(v);
}
Json DwdDeviceDetailStepData::toJson() const { return kDetailStepFields.encode(*this); }
void DwdDeviceDetailStepData::appendJson(QByteArray& out) const {
    kDetailStepFields.encodeText(*this, out);
}
QString DwdDeviceDetailStepData::toString() const {
    return debugText("DwdDeviceDetailStepData", toJson(), false);
}

DwdDeviceBloodPressureData DwdDeviceBloodPressureData::fromJson(const Json& j) {
    if (j.is_object() && j.contains("systolicBp") && j.contains("diastolicBp")) {
        return fromServerJson(j);
    }
    return kBloodPressureFields.decode(j);
}
DwdDeviceBloodPressureData DwdDeviceBloodPressureData::fromDom(const json::DomValue& v) {
    json::DomValue member;
    // The server's names, present even as null, pick its table as fromJson's contains does.
    if (v.is_object() && json::fields_detail::domMember(v, "systolicBp", member) &&
        json::fields_detail::domMember(v, "diastolicBp", member)) {
        return kServerBloodPressureFields.decodeDom(v);
    }
    return kBloodPressureFields.decodeDom(v);
}
DwdDeviceBloodPressureData DwdDeviceBloodPressureData::fromServerJson(const Json& j) {
    return kServerBloodPressureFields.decode(j);
}
Json DwdDeviceBloodPressureData::toJson() const { return kBloodPressureFields.encode(*this); }
QString DwdDeviceBloodPressureData::toString() const {
    return debugText("DwdDeviceBloodPressureData", toJson(), true);
}

Json DwdDeviceRealtimeActivityData::toJson() const { return kRealtimeFields.encode(*this); }
QString DwdDeviceRealtimeActivityData::toString() const {
    return debugText("DwdDeviceRealtimeActivityData", toJson(), false);
}

}  // namespace models

namespace models {

namespace {

constexpr auto kMergeDetailFields = json::fields<DeviceMergeDetailData>(
    "DeviceMergeDetailData", json::field("hrvList", &DeviceMergeDetailData::hrvList),
    json::field("heartRateList", &DeviceMergeDetailData::heartRateList),
    json::field("spo2List", &DeviceMergeDetailData::spo2List),
    json::field("sleepList", &DeviceMergeDetailData::sleepList),
    json::field("stepDetailList", &DeviceMergeDetailData::stepDetailList),
    json::field("totalStepList", &DeviceMergeDetailData::totalStepList),
    json::field("bpList", &DeviceMergeDetailData::bpList),
    json::field("temperatureList", &DeviceMergeDetailData::temperatureList));

template <class T>
bool absentOrEmpty(const std::optional<QList<T>>& list) {
    return !list || list->isEmpty();
}

}  // namespace

DeviceMergeDetailData DeviceMergeDetailData::fromJson(const Json& j) {
    return kMergeDetailFields.decode(j);
}
Json DeviceMergeDetailData::toJson() const { return kMergeDetailFields.encode(*this); }
bool DeviceMergeDetailData::isEmpty() const {
    return absentOrEmpty(hrvList) && absentOrEmpty(heartRateList) && absentOrEmpty(spo2List) &&
           absentOrEmpty(sleepList) && absentOrEmpty(stepDetailList) && absentOrEmpty(bpList) &&
           absentOrEmpty(temperatureList);
}

}  // namespace models
