#include "devserver/endpoints/biosignal_report_fixtures.h"

#include <QDir>
#include <QStandardPaths>

namespace devserver {

namespace {

constexpr qint64 kSeededSessionId = 9201;
constexpr qint64 kEmptyContentsId = 9202;
constexpr qint64 kOutsideRootId = 9203;
constexpr qint64 kNotAnObjectId = 9204;
// The subject of a report read by id alone: the demo subject.
constexpr qint64 kDemoTwinId = 5;

Json report(qint64 id, const char* text, qint64 userId, qint64 created, std::string contents) {
    return Json{{"id", id},    {"userId", userId},      {"text", text},
                {"type", 102}, {"jsonId", -1},          {"flowType", -1},
                {"img", ""},   {"createTime", created}, {"contents", std::move(contents)}};
}

std::string psyContents(const QString& localPath) {
    return Json{{"localPath", localPath.toStdString()}, {"cloudPath", ""}}.dump();
}

}  // namespace

Json biosignalReportFixtures(qint64 userId, qint64 twinId, qint64 now) {
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    const QString session = QDir(downloads).filePath(
        QStringLiteral("%1_%2_无编号_1/20261219120000000000").arg(twinId).arg(userId));
    return Json::array(
        {report(kSeededSessionId, "生理信号报告", userId, now - 3'600'000,
                psyContents(QDir::toNativeSeparators(session))),
         report(kEmptyContentsId, "生理信号报告（无内容）", userId, now - 7'200'000, ""),
         report(kOutsideRootId, "生理信号报告（外部路径）", userId, now - 10'800'000,
                psyContents(QDir::tempPath())),
         report(kNotAnObjectId, "生理信号报告（内容非对象）", userId, now - 14'400'000,
                R"(["localPath"])")});
}

std::optional<Json> biosignalReportFixture(qint64 id, qint64 userId, qint64 now) {
    for (const Json& r : biosignalReportFixtures(userId, kDemoTwinId, now)) {
        if (r["id"] == id) return r;
    }
    return std::nullopt;
}

}  // namespace devserver
