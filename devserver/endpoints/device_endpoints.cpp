#include "devserver/endpoints/device_endpoints.h"

#include <QDateTime>
#include <QHttpServerResponder>
#include <QMap>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "devserver/dev_server.h"
#include "devserver/endpoints/json_record_store.h"
#include "devserver/endpoints/request_body.h"
#include "models/devices/ring_seed_month.h"
#include "models/devices/stat_records.h"

namespace devserver {

namespace {

struct UploadKind {
    const char* path;
    const char* listKey;  // the merged-detail list the kind answers in
};

constexpr UploadKind kUploads[] = {
    {"/user/reportDeviceDynamicHeart", nullptr},
    {"/user/reportDeviceTotalStep", "totalStepList"},
    {"/user/reportDeviceSleep", "sleepList"},
    {"/user/reportDeviceStepDetail", "stepDetailList"},
    {"/user/reportDeviceTemperature", "temperatureList"},
    {"/user/reportDeviceHrv", "hrvList"},
    {"/user/reportDeviceStaticHeart", "heartRateList"},
    {"/user/reportDeviceBloodOxygen", "spo2List"},
};

// path -> deviceId -> recordTime -> record
using Uploads = QMap<QString, QMap<qint64, QMap<qint64, Json>>>;

struct DeviceState {
    QMap<qint64, Json> devices;
    QList<Json> history;
    qint64 nextId = 3;

    // The demo wearables' month is made at the first use: every test starts a stand-in, and
    // few of them read it.
    Uploads& uploads();

private:
    std::optional<Uploads> _uploads;
};

Json device(qint64 id, qint64 userId, const QString& name, const QString& mac, int type,
            const QString& merchant) {
    const qint64 now = nowMs();
    Json d = Json::object();
    d["id"] = id;
    d["userId"] = userId;
    d["name"] = name.toStdString();
    d["macName"] = name.toStdString();
    d["macAddress"] = mac.toStdString();
    d["version"] = "1.0.0";
    d["remark"] = "";
    d["type"] = type;
    d["subType"] = 1;
    d["status"] = 1;
    d["createTime"] = now;
    d["updateTime"] = now;
    d["merchant"] = merchant.toStdString();
    d["logs"] = "[]";
    d["reportTime"] = now;
    d["batteryLevel"] = 80;
    d["unbindTime"] = 0;
    d["bindTime"] = now - 30LL * 86'400'000;
    d["resetTime"] = 0;
    d["transferTime"] = nullptr;
    d["productLine"] = 1;
    d["cleanStrategy"] = 0;
    d["userName"] = "";
    return d;
}

DevAccount accountOf(DevServer& server, const DevRequest& r) {
    const auto account = server.database().accountById(r.accountId.value_or(-1));
    if (!account) throw EnvelopeError(401, QStringLiteral("未登录"));
    return *account;
}

QString merchantOf(DevServer& server, const DevAccount& account) {
    return account.tenantId == server.database().demoTenantId()
               ? server.settings().demoTenantCode
               : QStringLiteral("tenant-%1").arg(account.tenantId);
}

QString text(const Json& j, const char* key) {
    return j.contains(key) && j[key].is_string() ? QString::fromStdString(j[key].get<std::string>())
                                                 : QString();
}

// The tenant's device, or 406.
Json& ownDevice(DevServer& server, DeviceState& state, const DevRequest& r, qint64 id) {
    auto it = state.devices.find(id);
    if (it == state.devices.end() ||
        text(*it, "merchant") != merchantOf(server, accountOf(server, r))) {
        throw EnvelopeError(406, QStringLiteral("设备不存在或无权操作"));
    }
    return *it;
}

// "userKey" binds the device to that account; -1 unbinds it.
void bindUserKey(Json& d, const Json& body) {
    if (!body.contains("userKey")) return;
    const Json& key = body["userKey"];
    bool ok = key.is_number_integer();
    qint64 userId = ok ? key.get<qint64>() : 0;
    if (key.is_string()) userId = QString::fromStdString(key.get<std::string>()).toLongLong(&ok);
    if (!ok) throw EnvelopeError(400, QStringLiteral("参数错误: userKey"));
    if (userId < 0) {
        d["userId"] = 0;
        d["unbindTime"] = nowMs();
    } else if (userId != d["userId"].get<qint64>()) {
        d["userId"] = userId;
        d["bindTime"] = nowMs();
    }
}

// The readings of one upload kind in [start, end], by the local day they belong to: a sleep
// record to the day its night ends on.
QMap<QDate, QList<Json>> readingsByDay(DeviceState& state, const char* path, qint64 deviceId,
                                       qint64 start, qint64 end) {
    const bool night = QLatin1String(path) == QLatin1String("/user/reportDeviceSleep");
    QMap<QDate, QList<Json>> days;
    const auto kept = state.uploads().value(QLatin1String(path)).value(deviceId);
    for (auto it = kept.lowerBound(start); it != kept.end() && it.key() <= end; ++it) {
        const qint64 at = night ? it.key() + 12 * 3'600'000 : it.key();
        days[QDateTime::fromMSecsSinceEpoch(at).date()].append(*it);
    }
    return days;
}

qint64 number(const Json& record, const char* key) {
    const Json& v = record.value(key, Json());
    return v.is_number() ? qint64(v.get<double>()) : 0;
}

// The daily statistics the server derives from the uploads, one record per day with readings,
// as the user health overview's multi-day pages carry them.
template <class Stat, class Fill>
Json statPage(DeviceState& state, const char* path, qint64 deviceId, qint64 start, qint64 end,
              Fill fill) {
    Json result = Json::array();
    const auto days = readingsByDay(state, path, deviceId, start, end);
    for (auto day = days.begin(); day != days.end(); ++day) {
        Stat stat;
        stat.dateTime = day.key().startOfDay().toMSecsSinceEpoch();
        fill(stat, day.value());
        result.push_back(stat.toJson());
    }
    const qint64 total = qint64(result.size());
    return {{"result", std::move(result)},
            {"page", {{"size", total}, {"total", total}, {"current", 1}}}};
}

struct Range {
    qint64 low = std::numeric_limits<qint64>::max();
    qint64 high = std::numeric_limits<qint64>::min();
    qint64 sum = 0;
    qint64 count = 0;
};

Range rangeOf(const QList<Json>& readings, const char* key) {
    Range r;
    for (const Json& reading : readings) {
        const qint64 v = number(reading, key);
        r.low = std::min(r.low, v);
        r.high = std::max(r.high, v);
        r.sum += v;
        ++r.count;
    }
    return r;
}

// The stat7… and stat14… pages of the merged data for one period.
void addStatPages(Json& out, const char* prefix, DeviceState& state, qint64 deviceId, qint64 start,
                  qint64 end) {
    const auto key = [prefix](const char* page) { return std::string(prefix) + page; };
    out[key("StressPage")] =
        statPage<models::StatStress>(state, "/user/reportDeviceHrv", deviceId, start, end,
                                     [](models::StatStress& s, const QList<Json>& readings) {
                                         const Range r = rangeOf(readings, "stress");
                                         s.stress = std::llround(double(r.sum) / double(r.count));
                                         s.minStress = r.low;
                                         s.maxStress = r.high;
                                     });
    out[key("HeartPage")] =
        statPage<models::StatHeart>(state, "/user/reportDeviceStaticHeart", deviceId, start, end,
                                    [](models::StatHeart& s, const QList<Json>& readings) {
                                        const Range r = rangeOf(readings, "onceHeartValue");
                                        s.minHeartRate = r.low;
                                        s.maxHeartRate = r.high;
                                    });
    out[key("BloodOxygenPage")] = statPage<models::StatBloodOxygen>(
        state, "/user/reportDeviceBloodOxygen", deviceId, start, end,
        [](models::StatBloodOxygen& s, const QList<Json>& readings) {
            const Range r = rangeOf(readings, "bloodOxygen");
            s.minBloodOxygen = r.low;
            s.maxBloodOxygen = r.high;
        });
    out[key("StepDetailPage")] = statPage<models::StatStepDetail>(
        state, "/user/reportDeviceStepDetail", deviceId, start, end,
        [](models::StatStepDetail& s, const QList<Json>& readings) {
            s.totalStep = rangeOf(readings, "totalStep").sum;
        });
    out[key("SleepPage")] = statPage<models::StatSleep>(
        state, "/user/reportDeviceSleep", deviceId, start, end,
        [](models::StatSleep& s, const QList<Json>& readings) {
            for (const Json& reading : readings) {
                const QString stages =
                    QString::fromStdString(reading.value("arraySleepQuality", std::string()));
                for (const QString& code : stages.split(u',', Qt::SkipEmptyParts)) {
                    qint64* stage = nullptr;
                    switch (code.trimmed().toInt()) {
                        case 1:
                            stage = &s.deepSleep;
                            break;
                        case 2:
                            stage = &s.lightSleep;
                            break;
                        case 3:
                            stage = &s.rapidEyeMove;
                            break;
                        case 5:
                            stage = &s.awake;
                            break;
                        default:
                            break;
                    }
                    if (stage) ++*stage;  // one code a minute, whatever the unit says
                }
            }
        });
    // A period without readings has no page, as the server leaves it out.
    for (const char* page :
         {"StressPage", "HeartPage", "BloodOxygenPage", "StepDetailPage", "SleepPage"}) {
        if (out[key(page)]["result"].empty()) out.erase(key(page));
    }
}

// The simulated ring's month (the same seed), as if the ring had uploaded it.
void seedRingMonth(Uploads& uploads, qint64 deviceId) {
    const models::RingSeedMonth month =
        models::ringSeedMonth(QDateTime::fromMSecsSinceEpoch(nowMs()).date(), deviceId);
    auto keep = [&uploads, deviceId](const char* path, const auto& records) {
        auto& kept = uploads[QLatin1String(path)][deviceId];
        for (const auto& r : records) kept.insert(r.recordTime, r.toJson());
    };
    keep("/user/reportDeviceDynamicHeart", month.dynamicHeart);
    keep("/user/reportDeviceTotalStep", month.totalSteps);
    keep("/user/reportDeviceSleep", month.sleep);
    keep("/user/reportDeviceStepDetail", month.detailSteps);
    keep("/user/reportDeviceTemperature", month.temperature);
    keep("/user/reportDeviceHrv", month.hrv);
    keep("/user/reportDeviceStaticHeart", month.staticHeart);
    keep("/user/reportDeviceBloodOxygen", month.spo2);
}

Uploads& DeviceState::uploads() {
    if (_uploads) return *_uploads;
    Uploads& made = _uploads.emplace();
    seedRingMonth(made, 1);
    seedRingMonth(made, 2);
    // The band's latest night also carries every stage code from 0 to 7 and a token that is
    // no code, which the charts, tables and exports must get past.
    auto& bandNights = made[QStringLiteral("/user/reportDeviceSleep")][2];
    if (!bandNights.isEmpty()) {
        Json& night = bandNights.last();
        night["arraySleepQuality"] =
            night["arraySleepQuality"].get<std::string>() + ",0,1,2,3,4,5,6,7,x,5";
    }
    return made;
}

// Thirty more wearables of the demo tenant for the management page, every type, some without a
// user (0) and some bound to accounts 5 and 12, some reset after their binding, some with logs.
void seedTenantDevices(DeviceState& state, const QString& merchant) {
    static const char* const kNames[] = {"2301A", "X6A", "X3", "iPhone", "Android"};
    const qint64 day = 86'400'000;
    for (int i = 0; i < 30; ++i) {
        const qint64 id = 3 + i;
        const int type = 1 + i % 5;
        const qint64 userId = i % 3 == 0 ? 0 : (i % 3 == 1 ? 5 : 12);
        Json d = device(
            id, userId,
            QStringLiteral("%1-%2").arg(QLatin1String(kNames[i % 5])).arg(id, 3, 10, QChar(u'0')),
            QStringLiteral("03:00:00:00:00:%1").arg(id, 2, 16, QChar(u'0')).toUpper(), type,
            merchant);
        d["remark"] = i % 4 == 0 ? "" : QStringLiteral("第 %1 号设备").arg(id).toStdString();
        d["batteryLevel"] = 20 + (i * 7) % 80;
        d["reportTime"] = nowMs() - (i % 6) * 6 * 3'600'000LL;
        d["cleanStrategy"] = i % 3;
        if (userId == 0) {
            d["bindTime"] = 0;
            d["unbindTime"] = nowMs() - (i + 1) * day;
        }
        if (i % 4 == 1) d["resetTime"] = d["bindTime"].get<qint64>() + day;
        if (i % 5 == 2) d["logs"] = R"(["2026-01-05 绑定用户","2026-02-10 更换备注"])";
        state.devices.insert(id, std::move(d));
    }
    state.nextId = 33;
}

qint64 pathDeviceId(const DevRequest& r) {
    bool ok = false;
    const qint64 id = r.pathId.toLongLong(&ok);
    if (!ok) throw EnvelopeError(400, QStringLiteral("参数错误: deviceId"));
    return id;
}

}  // namespace

void registerDeviceEndpoints(DevServer& server) {
    auto state = std::make_shared<DeviceState>();
    const QString demo = server.settings().demoTenantCode;
    const qint64 demoUser = server.database().demoAccountId();
    state->devices.insert(1, device(1, demoUser, QStringLiteral("演示戒指"),
                                    QStringLiteral("02:00:00:00:00:01"), 1, demo));
    state->devices.insert(2, device(2, demoUser, QStringLiteral("演示手环"),
                                    QStringLiteral("02:00:00:00:00:03"), 3, demo));
    for (const auto& [id, name] : {std::pair<qint64, const char*>{1, "演示戒指"},
                                   std::pair<qint64, const char*>{2, "演示手环"}}) {
        state->history.append(Json{{"id", id},
                                   {"userId", demoUser},
                                   {"deviceId", id},
                                   {"startTime", state->devices[id]["bindTime"]},
                                   {"endTime", 0},
                                   {"deviceName", name}});
    }

    seedTenantDevices(*state, demo);

    for (const UploadKind& kind : kUploads) {
        const QString path = QLatin1String(kind.path);
        server.addEndpoint(
            path + QStringLiteral("/{id}"), [&server, state, path](const DevRequest& r) {
                const qint64 deviceId = pathDeviceId(r);
                ownDevice(server, *state, r, deviceId);
                if (!r.body.is_array())
                    throw EnvelopeError(400, QStringLiteral("参数错误: records"));
                auto& kept = state->uploads()[path][deviceId];
                for (const Json& record : r.body) {
                    if (!record.is_object() || !record.contains("recordTime") ||
                        !record["recordTime"].is_number_integer()) {
                        throw EnvelopeError(400, QStringLiteral("参数错误: recordTime"));
                    }
                    kept.insert(record["recordTime"].get<qint64>(), record);
                }
                return ok(true);
            });
    }

    server.addEndpoint(QStringLiteral("/user/reportTransferTime"),
                       [&server, state](const DevRequest& r) {
                           bodyInt(r, "userId");
                           bodyInt(r, "dataType");
                           Json& d = ownDevice(server, *state, r, bodyInt(r, "deviceId"));
                           d["transferTime"] = bodyInt(r, "recordTime");
                           return ok(true);
                       });

    server.addEndpoint(QStringLiteral("/item/oss/getOssToken"), [&server](const DevRequest& r) {
        const QString tenant = merchantOf(server, accountOf(server, r));
        return ok(
            framework::json::dump(server.objectStore().issueCredentials(tenant)).toStdString());
    });

    server.http().addStreamRoute(
        [](const QString& path) {
            return path.startsWith(QLatin1String(ObjectStoreStandIn::kPathPrefix));
        },
        [&server](const DevRequest& r, QHttpServerResponder&& responder) {
            const ObjectStoreReply reply = server.objectStore().handle(r);
            responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
            responder.writeHeader("Content-Type", reply.contentType);
            responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
            responder.writeBody(reply.body);
        });

    server.addEndpoint(QStringLiteral("/user/queryDeviceInfo/{id}"),
                       [&server, state](const DevRequest& r) {
                           return ok(ownDevice(server, *state, r, pathDeviceId(r)));
                       });

    server.addEndpoint(QStringLiteral("/user/queryDeviceHistory/{id}"),
                       [state](const DevRequest& r) {
                           const qint64 userId = pathDeviceId(r);
                           Json out = Json::array();
                           for (const Json& h : state->history) {
                               if (h["userId"].get<qint64>() == userId) out.push_back(h);
                           }
                           return ok(std::move(out));
                       });

    server.addEndpoint(QStringLiteral("/user/queryDevicePage"), [&server,
                                                                 state](const DevRequest& r) {
        const qint64 current = bodyInt(r, "current");
        const qint64 size = bodyInt(r, "size");
        const qint64 type = bodyInt(r, "type");
        const QString keyword = bodyString(r, "keyword");
        const QString merchant = merchantOf(server, accountOf(server, r));
        QList<Json> found;
        for (const Json& d : state->devices) {
            if (text(d, "merchant") != merchant) continue;
            if (type != 0 && d["type"].get<qint64>() != type) continue;
            if (!keyword.isEmpty() && !text(d, "name").contains(keyword) &&
                !text(d, "macName").contains(keyword) && !text(d, "macAddress").contains(keyword)) {
                continue;
            }
            found.append(d);
            // The owner's name, as the server joins it into a page.
            const auto owner = server.database().accountById(d["userId"].get<qint64>());
            found.back()["userName"] = owner ? owner->nickname.toStdString() : "";
        }
        Json result = Json::array();
        for (qsizetype i = (current - 1) * size; i >= 0 && i < found.size() && i < current * size;
             ++i) {
            result.push_back(found[i]);
        }
        return ok({{"result", std::move(result)},
                   {"page", {{"size", size}, {"total", found.size()}, {"current", current}}}});
    });

    server.addEndpoint(QStringLiteral("/user/resetDevice"), [&server, state](const DevRequest& r) {
        const int type = accountOf(server, r).type;
        if (type != 0 && type != 100 && type != 1000) {
            throw EnvelopeError(406, QStringLiteral("无权重置设备"));
        }
        Json& d = ownDevice(server, *state, r, bodyInt(r, "id"));
        d["resetTime"] = nowMs();
        return ok(d);
    });

    server.addEndpoint(
        QStringLiteral("/user/addDeviceInfo"), [&server, state](const DevRequest& r) {
            const QString merchant = merchantOf(server, accountOf(server, r));
            if (bodyString(r, "merchant") != merchant) {
                throw EnvelopeError(406, QStringLiteral("设备不属于当前租户"));
            }
            Json d = device(state->nextId++, *r.accountId, bodyString(r, "name"),
                            bodyString(r, "macAddress"), int(bodyInt(r, "type")), merchant);
            d["macName"] = bodyString(r, "macName").toStdString();
            state->devices.insert(d["id"].get<qint64>(), d);
            return ok(d);
        });

    server.addEndpoint(QStringLiteral("/user/updateDeviceInfo"),
                       [&server, state](const DevRequest& r) {
                           Json& d = ownDevice(server, *state, r, bodyInt(r, "id"));
                           for (const auto& [key, value] : r.body.items()) {
                               if (key != "id" && key != "merchant" && d.contains(key))
                                   d[key] = value;
                           }
                           bindUserKey(d, r.body);
                           d["updateTime"] = nowMs();
                           return ok(d);
                       });

    server.addEndpoint(QStringLiteral("/user/queryDeviceMergeData"), [&server,
                                                                      state](const DevRequest& r) {
        const Json& deviceValue = bodyValue(r, "deviceId");
        const qint64 size = bodyInt(r, "size");
        const qint64 start = bodyInt(r, "startTime");
        const qint64 end = bodyInt(r, "endTime");
        for (const char* key : {"userId", "current", "startTime7", "endTime7", "startTime14",
                                "endTime14", "minTime", "maxTime"}) {
            bodyInt(r, key);
        }
        Json out = Json::object();
        const struct {
            const char* path;
            const char* page;
        } pages[] = {{"/user/reportDeviceHrv", "hrvPage"},
                     {"/user/reportDeviceStaticHeart", "heartRatePage"},
                     {"/user/reportDeviceBloodOxygen", "bloodOxygenPage"},
                     {"/user/reportDeviceSleep", "sleepPage"},
                     {"/user/reportDeviceStepDetail", "stepDetailPage"}};
        for (const auto& p : pages) {
            Json result = Json::array();
            if (deviceValue.is_number_integer()) {
                const qint64 deviceId = deviceValue.get<qint64>();
                ownDevice(server, *state, r, deviceId);
                const auto kept = state->uploads().value(QLatin1String(p.path)).value(deviceId);
                for (auto it = kept.lowerBound(start);
                     it != kept.end() && it.key() <= end && qint64(result.size()) < size; ++it) {
                    result.push_back(*it);
                }
            }
            const qint64 total = qint64(result.size());
            out[p.page] = {{"result", std::move(result)},
                           {"page", {{"size", size}, {"total", total}, {"current", 1}}}};
        }
        if (deviceValue.is_number_integer()) {
            const qint64 deviceId = deviceValue.get<qint64>();
            addStatPages(out, "stat7", *state, deviceId, bodyInt(r, "startTime7"),
                         bodyInt(r, "endTime7"));
            addStatPages(out, "stat14", *state, deviceId, bodyInt(r, "startTime14"),
                         bodyInt(r, "endTime14"));
        }
        return ok(std::move(out));
    });

    server.addEndpoint(
        QStringLiteral("/user/queryDeviceMergeDataDetail"), [&server, state](const DevRequest& r) {
            const qint64 deviceId = bodyInt(r, "deviceId");
            ownDevice(server, *state, r, deviceId);
            const qint64 start = bodyInt(r, "startTime");
            const qint64 end = bodyInt(r, "endTime");
            Json out = Json::object();
            for (const UploadKind& kind : kUploads) {
                if (!kind.listKey) continue;
                Json list = Json::array();
                const auto kept = state->uploads().value(QLatin1String(kind.path)).value(deviceId);
                for (auto it = kept.lowerBound(start); it != kept.end() && it.key() <= end; ++it) {
                    list.push_back(*it);
                }
                out[kind.listKey] = std::move(list);
            }
            out["bpList"] = Json::array();
            return ok(std::move(out));
        });
}

}  // namespace devserver
