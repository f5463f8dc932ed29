#include "hardware/bluetooth/rc_ring/sdk/ring_reply.h"

namespace hardware {

using framework::Json;

QString RingTexts::value(const QString& key) const {
    for (const auto& [k, v] : entries) {
        if (k == key) return v;
    }
    return {};
}

namespace {

Json payloadJson(const RingReplyData& data) {
    return std::visit(
        [](const auto& value) -> Json {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return Json::object();
            } else if constexpr (std::is_same_v<T, RingTexts>) {
                Json out = Json::object();
                for (const auto& [k, v] : value.entries) out[k.toStdString()] = v;
                return out;
            } else if constexpr (std::is_same_v<T, int>) {
                return value;
            } else if constexpr (std::is_same_v<T, RingDeviceTime>) {
                Json out = Json::object();
                out["strDeviceTime"] = value.strDeviceTime;
                out["deviceTime"] = value.deviceTime
                                        ? Json(value.deviceTime->toString(Qt::ISODateWithMs))
                                        : Json(nullptr);
                out["gpsExpirationTime"] = value.gpsExpirationTime;
                return out;
            } else if constexpr (std::is_same_v<T, QList<RingSensorSample>>) {
                Json out = Json::array();
                for (const RingSensorSample& s : value) {
                    out.push_back(Json{{"x", s.x},
                                       {"y", s.y},
                                       {"z", s.z},
                                       {"green", s.green},
                                       {"red", s.red},
                                       {"infrared", s.infrared},
                                       {"timestamp", s.timestamp}});
                }
                return out;
            } else if constexpr (std::is_same_v<T, models::DwdDeviceRealtimeActivityData>) {
                return value.toJson();
            } else {
                Json out = Json::array();
                for (const auto& record : value) out.push_back(record.toJson());
                return out;
            }
        },
        data);
}

}  // namespace

Json RingReply::toJson() const {
    Json out = Json::object();
    out["dataType"] = dataType;
    out["dataEnd"] = dataEnd;
    out["dicData"] = payloadJson(dicData);
    if (counter) out["counter"] = *counter;
    return out;
}

}  // namespace hardware
