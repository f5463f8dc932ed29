#include "models/devices/stat_records.h"

#include "framework/core/json/json_fields.h"
#include "framework/theme/theme_tokens.h"

namespace models {

namespace json = framework::json;

namespace {

template <class S, class... Own>
constexpr auto statFields(std::string_view name, Own... own) {
    return json::fields<S>(
        name, json::field("id", &S::id), json::field("text", &S::text),
        json::field("createTime", &S::createTime), json::field("type", &S::type),
        json::field("title", &S::title), json::field("tableName", &S::tableName),
        json::field("dateTime", &S::dateTime), json::field("recordTime", &S::recordTime),
        json::field("startTime", &S::startTime), json::field("endTime", &S::endTime), own...,
        json::field("detail", &S::detail));
}

constexpr auto kStatBloodOxygenFields = statFields<StatBloodOxygen>(
    "StatBloodOxygen", json::required("minBloodOxygen", &StatBloodOxygen::minBloodOxygen),
    json::required("maxBloodOxygen", &StatBloodOxygen::maxBloodOxygen));
constexpr auto kStatHeartFields =
    statFields<StatHeart>("StatHeart", json::required("minHeartRate", &StatHeart::minHeartRate),
                          json::required("maxHeartRate", &StatHeart::maxHeartRate));
constexpr auto kStatHrvFields = statFields<StatHrv>("StatHrv", json::required("hrv", &StatHrv::hrv),
                                                    json::required("minHrv", &StatHrv::minHrv),
                                                    json::required("maxHrv", &StatHrv::maxHrv));
constexpr auto kStatStressFields =
    statFields<StatStress>("StatStress", json::required("stress", &StatStress::stress),
                           json::required("minStress", &StatStress::minStress),
                           json::required("maxStress", &StatStress::maxStress));
constexpr auto kStatSleepFields =
    statFields<StatSleep>("StatSleep", json::required("deepSleep", &StatSleep::deepSleep),
                          json::required("lightSleep", &StatSleep::lightSleep),
                          json::required("rapidEyeMove", &StatSleep::rapidEyeMove),
                          json::required("awake", &StatSleep::awake));
constexpr auto kStatStepDetailFields = statFields<StatStepDetail>(
    "StatStepDetail", json::required("totalStep", &StatStepDetail::totalStep));

QString statRange(qint64 low, qint64 high) {
    return QString::number(low) + u'~' + QString::number(high);
}

}  // namespace

QString StatBloodOxygen::label() const { return statRange(minBloodOxygen, maxBloodOxygen) + u'%'; }

QColor StatBloodOxygen::color() const {
    const framework::KitColors kit;
    if (minBloodOxygen < 90) return kit.red;
    if (maxBloodOxygen < 95) return kit.orange;
    return kit.green;
}

StatBloodOxygen StatBloodOxygen::fromJson(const framework::Json& j) {
    return kStatBloodOxygenFields.decode(j);
}

framework::Json StatBloodOxygen::toJson() const { return kStatBloodOxygenFields.encode(*this); }

QString StatHeart::label() const {
    return statRange(minHeartRate, maxHeartRate) + QStringLiteral("次");
}

QColor StatHeart::color() const {
    const framework::KitColors kit;
    if (minHeartRate < 40 || maxHeartRate >= 160) return kit.red;
    if (maxHeartRate >= 140) return kit.orange;
    return kit.green;
}

StatHeart StatHeart::fromJson(const framework::Json& j) { return kStatHeartFields.decode(j); }

framework::Json StatHeart::toJson() const { return kStatHeartFields.encode(*this); }

QString StatHrv::label() const { return statRange(minHrv, maxHrv) + u'/' + QString::number(hrv); }

QColor StatHrv::color() const {
    const framework::KitColors kit;
    if (minHrv < 15) return kit.red;
    if (minHrv < 20) return kit.orange;
    return kit.green;
}

StatHrv StatHrv::fromJson(const framework::Json& j) { return kStatHrvFields.decode(j); }

framework::Json StatHrv::toJson() const { return kStatHrvFields.encode(*this); }

QString StatStress::label() const {
    return statRange(minStress, maxStress) + u'/' + QString::number(stress);
}

StatStress StatStress::fromJson(const framework::Json& j) { return kStatStressFields.decode(j); }

framework::Json StatStress::toJson() const { return kStatStressFields.encode(*this); }

QString StatSleep::totalSleepLabel() const {
    const qint64 total = totalSleepMinutes();
    // A negative total (bad server data) still shows minutes from 0 to 59.
    const qint64 minutes = ((total % 60) + 60) % 60;
    return QStringLiteral("%1h %2m").arg(total / 60).arg(minutes);
}

QColor StatSleep::color() const {
    const framework::KitColors kit;
    const qint64 total = totalSleepMinutes();
    if (total < 300 || total >= 600) return kit.red;
    if (total < 390) return kit.orange;
    return kit.green;
}

StatSleep StatSleep::fromJson(const framework::Json& j) { return kStatSleepFields.decode(j); }

framework::Json StatSleep::toJson() const { return kStatSleepFields.encode(*this); }

QString StatStepDetail::label() const { return QString::number(totalStep) + QStringLiteral("步"); }

QColor StatStepDetail::color() const {
    const framework::KitColors kit;
    if (totalStep < 1000) return kit.red;
    if (totalStep < 2500) return kit.orange;
    return kit.green;
}

StatStepDetail StatStepDetail::fromJson(const framework::Json& j) {
    return kStatStepDetailFields.decode(j);
}

framework::Json StatStepDetail::toJson() const { return kStatStepDetailFields.encode(*this); }

}  // namespace models
