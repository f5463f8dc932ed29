#include "devserver/endpoints/download_endpoints.h"

#include <QDateTime>
#include <algorithm>
#include <string>

#include "devserver/dev_server.h"
#include "devserver/endpoints/request_body.h"
#include "devserver/endpoints/subject_endpoints.h"

namespace devserver {

namespace {

constexpr qint64 kMinute = 60'000;
constexpr qint64 kDay = 24 * 60 * kMinute;
constexpr qint64 kDeviceId = 77;

// The account of the caller's subject, or 406.
qint64 subjectUser(DevServer& server, const DevRequest& r, qint64 subjectId) {
    return ownedSubject(server.database(), r, subjectId).value("userId", Json(-1)).get<qint64>();
}

// Every `step` ms of [start, end), aligned to the step.
template <class Make>
Json downloadSeries(qint64 start, qint64 end, qint64 step, Make make) {
    Json list = Json::array();
    for (qint64 t = (start / step + 1) * step; t < end; t += step) list.push_back(make(t));
    return list;
}

// Subjects 5, 6 and 7 keep a research record of the last 90 days up to now and answer it for
// any range, uncapped, so a first sync from 0 finds it; every other subject answers at most 31
// days from startTime (a range from 0 gets January 1970). Lists are filtered by record time, not
// by upload time, so a client that counts on the other is noticed.
bool hasLongRecord(qint64 subjectId) { return subjectId >= 5 && subjectId <= 7; }

// Twenty questionnaire results and twenty summaries spread over the long record, whose titles
// come with blanks around them, empty or longer than 80 characters, and whose texts hold the
// characters a CSV cell must quote or keep exactly.
void addLongRecords(Json& data, qint64 userId, qint64 start, qint64 end, qint64 now) {
    const std::string longTitle = [] {
        std::string t;
        for (int i = 0; i < 85; ++i) t += "量";
        return t;
    }();
    const std::string titles[] = {"焦虑自评量表", "  抑郁自评量表  ", "", longTitle};
    const std::string details[] = {"a,b", "say \"hi\"", "line\nfeed", "lone\rreturn", "=SUM(A1)"};
    for (int i = 0; i < 20; ++i) {
        const qint64 at = now - 90 * kDay + (i * 2 + 1) * 2 * kDay;
        if (at < start || at >= end) continue;
        const std::string title = titles[i % 4];
        const std::string detail = details[i % 5];
        data["quizList"].push_back(Json{{"id", 9100 + i},
                                        {"title", title},
                                        {"text", title},
                                        {"createTime", at},
                                        {"dateTime", at},
                                        {"recordTime", "2026-01-01 08:00"},
                                        {"scores", "{\"1\":2}"},
                                        {"detail", detail},
                                        {"jsonId", 301},
                                        {"flowType", 7},
                                        {"userId", userId}});
        data["summaryList"].push_back(Json{{"id", 9200 + i},
                                           {"title", title},
                                           {"text", detail},
                                           {"summary", "[]"},
                                           {"detail", detail},
                                           {"createTime", at},
                                           {"userId", userId}});
    }
}

Json downloadData(qint64 subjectId, qint64 userId, qint64 start, qint64 end) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const bool longRecord = hasLongRecord(subjectId);
    if (longRecord) {
        start = std::max(start, now - 90 * kDay);
        end = std::min(end, now);
    } else {
        end = std::min(end, start + 31 * kDay);
    }
    const auto wave = [](qint64 t, qint64 base, qint64 swing) {
        return base + (t / kMinute) % (2 * swing + 1) - swing;
    };
    Json data = Json::object();
    data["quizList"] = Json::array({Json{{"id", 9001},
                                         {"text", "焦虑自评量表"},
                                         {"createTime", start + kDay / 2},
                                         {"jsonId", 301},
                                         {"flowType", 7},
                                         {"userId", userId}}});
    data["summaryList"] = Json::array();
    if (longRecord) {
        data["quizList"] = Json::array();
        addLongRecords(data, userId, start, end, now);
    }
    // Subject 7 wears no device.
    if (subjectId == 7) return data;
    // About 26k heart values over the long record: one every 5 minutes.
    data["heartList"] =
        downloadSeries(start, end, longRecord ? 5 * kMinute : kMinute, [&](qint64 t) {
            return Json{
                {"deviceId", kDeviceId}, {"recordTime", t}, {"onceHeartValue", wave(t, 72, 12)}};
        });
    data["bloodOxygenList"] = downloadSeries(start, end, 10 * kMinute, [&](qint64 t) {
        return Json{{"deviceId", kDeviceId}, {"recordTime", t}, {"bloodOxygen", wave(t, 96, 2)}};
    });
    data["hrvList"] = downloadSeries(start, end, 15 * kMinute, [&](qint64 t) {
        return Json{{"deviceId", kDeviceId},    {"recordTime", t},
                    {"hrv", wave(t, 45, 10)},   {"vascularAging", 30},
                    {"stress", wave(t, 30, 8)}, {"highBloodPressure", 118},
                    {"lowBloodPressure", 76},   {"heartRate", wave(t, 70, 6)}};
    });
    data["sleepList"] = downloadSeries(start, end, kDay, [&](qint64 t) {
        std::string codes;
        for (int i = 0; i < 480; ++i) codes += (i ? "," : "") + std::to_string(1 + (i / 40) % 3);
        return Json{{"deviceId", kDeviceId},
                    {"recordTime", t - 2 * 60 * kMinute},
                    {"arraySleepQuality", codes},
                    {"sleepUnitLength", 1}};
    });
    data["stepList"] = downloadSeries(start, end, 10 * kMinute, [&](qint64 t) {
        const qint64 steps = wave(t, 120, 100);
        return Json{{"deviceId", kDeviceId},    {"recordTime", t},         {"totalStep", steps},
                    {"calories", steps * 0.04}, {"distance", steps * 0.7}, {"arraySteps", ""}};
    });
    data["temperatureList"] = downloadSeries(start, end, 30 * kMinute, [&](qint64 t) {
        return Json{{"deviceId", kDeviceId}, {"recordTime", t}, {"temperature", 36.5}};
    });
    // The server writes the pressures with either spelling.
    data["bloodPressureList"] = downloadSeries(start, end, kDay / 4, [&](qint64 t) {
        const bool serverSpelling = longRecord && (t / (kDay / 4)) % 2 == 1;
        return Json{{"deviceId", kDeviceId},
                    {"recordTime", t},
                    {serverSpelling ? "systolicBp" : "systolicBP", wave(t, 120, 8)},
                    {serverSpelling ? "diastolicBp" : "diastolicBP", wave(t, 78, 5)},
                    {"bpm", 70},
                    {"flag", 0}};
    });
    return data;
}

}  // namespace

void registerDownloadEndpoints(DevServer& server) {
    server.addEndpoint("/workbench/downloadSubjectData", [&server](const DevRequest& r) {
        const qint64 userId = subjectUser(server, r, bodyInt(r, "subjectId"));
        const qint64 start = bodyInt(r, "startTime");
        const qint64 end = bodyInt(r, "endTime");
        if (end < start) throw EnvelopeError(400, QStringLiteral("参数错误: endTime"));
        return ok(downloadData(bodyInt(r, "subjectId"), userId, start, end));
    });
}

}  // namespace devserver
