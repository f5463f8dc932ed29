#include "client/features/subject/psy_report/psy_session_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cmath>

#include "client/features/subject/psy_report/psy_report_results.h"
#include "framework/core/errors.h"
#include "support/print_to.h"
#include "support/temp_dir_fixture.h"

namespace {

namespace psy = client::psy_report;
using framework::Json;

TEST(PsySessionFilesTest, TheSessionListKeepsOnlyEntriesThatNameFilesSafely) {
    EXPECT_EQ(psy::decodeSessionList("  ").problem, psy::PsySessionList::Problem::empty);
    EXPECT_EQ(psy::decodeSessionList("{}").problem, psy::PsySessionList::Problem::notAList);
    EXPECT_EQ(psy::decodeSessionList("[1,").problem, psy::PsySessionList::Problem::notAList);

    const auto list = psy::decodeSessionList(R"([
        {"deviceName":"RespiBAN","startAcquisitionTime":"20261219120000","samplingRate":1000},
        {"deviceName":"CardioBAN","startAcquisitionTime":20261219120001,"samplingRate":500,
         "sensors":["ECG",3]},
        {"deviceName":"../x","startAcquisitionTime":"20261219120000"},
        {"deviceName":"RespiBAN","startAcquisitionTime":"2026/../../x"},
        {"deviceName":"RespiBAN","startAcquisitionTime":"2026121912000"},
        {"startAcquisitionTime":"20261219120000"},
        "text"])");
    EXPECT_EQ(list.problem, psy::PsySessionList::Problem::none);
    ASSERT_EQ(list.entries.size(), 2);
    EXPECT_EQ(list.entries[0].rawFileName(), QStringLiteral("RespiBAN_20261219120000.txt"));
    EXPECT_EQ(list.entries[1].startAcquisitionTime, QStringLiteral("20261219120001"));
    EXPECT_EQ(list.entries[1].resultFileName(),
              QStringLiteral("CardioBAN_20261219120001_analysis.json"));
    EXPECT_EQ(list.entries[1].sensors, QStringList{"ECG"});
    EXPECT_EQ(list.entries[1].samplingRate, 500);
}

TEST(PsySessionFilesTest, TheReviverTurnsTheThreeTextsIntoDoubles) {
    Json value = Json::parse(R"({"a":"Infinity","b":["-Infinity","NaN","nan"],"c":{"d":"x"}})");
    psy::decodePyObj(value);
    EXPECT_TRUE(std::isinf(value["a"].get<double>()) && value["a"].get<double>() > 0);
    EXPECT_TRUE(value["b"][0].get<double>() < 0 && std::isinf(value["b"][0].get<double>()));
    EXPECT_TRUE(std::isnan(value["b"][1].get<double>()));
    EXPECT_EQ(value["b"][2], "nan");
    EXPECT_EQ(value["c"]["d"], "x");
}

TEST(PsySessionFilesTest, PluginRepliesAreCheckedWithBackslashesRemovedOnlyWhenNeeded) {
    const struct {
        std::optional<QString> reply;
        bool succeeded;
        const char* problem;
    } cases[] = {
        {std::nullopt, false, "解析为空"},
        {QStringLiteral("not json"), false, "解析失败"},
        {QStringLiteral(R"({"code":1,"data":"{}"})"), false, "解析失败"},
        {QStringLiteral(R"({"code":0})"), false, "解析失败"},
        {QStringLiteral(R"({"code":0,"data":"{\"code\":1,\"msg\":\"say \\\"ok\\\"\"}"})"), true,
         ""},
        // A data text that is JSON only without its backslashes.
        {QStringLiteral(R"({"code":0,"data":"{\\\"code\\\":1}"})"), true, ""},
        {QStringLiteral(R"({"code":0,"data":"{\"code\":2,\"err\":\"too short\"}"})"), false,
         "解析失败 too short"},
        {QStringLiteral(R"({"code":0,"data":"[1]"})"), false, "解析失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.value_or(QStringLiteral("<none>")).toStdString());
        const auto check = psy::checkPluginReply(c.reply);
        EXPECT_EQ(check.succeeded, c.succeeded);
        EXPECT_EQ(check.problem, QString::fromUtf8(c.problem));
    }
}

class PsySessionFolderTest : public testing_support::TempDirTest {
protected:
    void write(const QString& name, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

TEST_F(PsySessionFolderTest, ResultFilesDecodeByShapeAndFiguresAreFoundInTheSessionFolder) {
    write(QStringLiteral("list.json"), R"([{"a":1}])");
    write(QStringLiteral("map.json"), R"({"ECG":[]})");
    EXPECT_TRUE(psy::parseJsonFile(path(QStringLiteral("list.json"))).is_array());
    EXPECT_TRUE(psy::parseMapJsonFile(path(QStringLiteral("map.json"))).is_object());
    EXPECT_THROW(psy::parseJsonFile(path(QStringLiteral("map.json"))), framework::JsonDecodeError);
    EXPECT_THROW(psy::parseMapJsonFile(path(QStringLiteral("list.json"))),
                 framework::JsonDecodeError);
    EXPECT_THROW(psy::parseJsonFile(path(QStringLiteral("missing.json"))), framework::IoError);

    write(QStringLiteral("session/fig.png"), "png");
    write(QStringLiteral("elsewhere/secret.png"), "png");
    const QString session = path(QStringLiteral("session"));
    EXPECT_EQ(psy::realChartImagePath(session, QStringLiteral("C:\\old\\place\\fig.png")),
              QDir(session).filePath(QStringLiteral("fig.png")));
    EXPECT_EQ(psy::realChartImagePath(session, QStringLiteral("/gone/fig.png")),
              QDir(session).filePath(QStringLiteral("fig.png")));
    EXPECT_TRUE(
        psy::realChartImagePath(session, path(QStringLiteral("elsewhere/secret.png"))).isEmpty())
        << "a path outside the session folder is not followed";
    EXPECT_TRUE(psy::realChartImagePath(session, QStringLiteral("..")).isEmpty());
    EXPECT_TRUE(psy::realChartImagePath(session, QString()).isEmpty());
}

TEST_F(PsySessionFolderTest, ADecodedFileSkipsBadResultsAndAddsFoundFigures) {
    write(QStringLiteral("session/fig.png"), "png");
    const Json good = Json::parse(R"({"analysis":{"RSP_Rate_Mean":14},"signal":{},"info":{},
        "figure":true,"path":"/gone/fig.png","start":0,"end":1,"samplingRate":1000,
        "sensor":"RESPI"})");
    Json nanText = good;
    nanText["analysis"]["RSP_Rate_Mean"] = "NaN";
    const auto list =
        psy::decodeResultFile(QStringLiteral("RespiBAN"), Json::array({good, nanText, good, 3}));
    ASSERT_EQ(list.groups.size(), 1);
    EXPECT_EQ(list.groups[0].results.size(), 2) << "a NaN text drops its result only";

    const auto map = psy::decodeResultFile(
        QStringLiteral("biosignalsplux"),
        Json{{"ECG", Json::array({good, nanText, good})}, {"EDA", Json::array({good})}});
    ASSERT_EQ(map.groups.size(), 2);
    EXPECT_EQ(map.groups[0].results.size(), 1) << "a bad result ends its key's list";
    EXPECT_EQ(map.groups[1].results.size(), 1);

    psy::PsyReportResults results;
    results.merge(QStringLiteral("RespiBAN"), list, path(QStringLiteral("session")));
    EXPECT_EQ(results.figurePaths().size(), 2);
    ASSERT_EQ(results.bySensor().size(), 1);
    EXPECT_EQ(results.bySensor()[0].first, QStringLiteral("RESPI"));
    EXPECT_FALSE(psy::isAnalysedDevice(QStringLiteral("respiban")));
}

TEST(PsySessionFilesTest, MarksStagesAndTheAnalysisInputs) {
    const auto marks = psy::decodeMarks(R"([{"type":1,"text":"a","timestamp":10,"nodeType":140},
        {"text":"no type"},{"type":0,"text":"b","timestamp":20,"nodeType":3}])");
    ASSERT_EQ(marks.size(), 2);
    EXPECT_TRUE(psy::decodeMarks("{").isEmpty());

    const auto stages = psy::decodeBreathStages(R"([
        [{"type":"inhale","position":"nose","seconds":4,"milliseconds":0}],
        [{"type":"hold"}],
        [{"type":"exhale","position":"mouth","seconds":6,"milliseconds":0}]])");
    ASSERT_EQ(stages.size(), 1) << "the lists before a failing one stay";

    const auto inputs = psy::analysisInputs(marks, stages);
    EXPECT_EQ(inputs.splitList, (QList<qint64>{10, 20}));
    EXPECT_EQ(inputs.contactRatioSplitList, QList<qint64>{10});
    ASSERT_EQ(inputs.breathConfList.size(), 1);
    EXPECT_EQ(Json::parse(inputs.breathConfList[0].toStdString())[0]["seconds"], 4);

    const auto withoutStages = psy::analysisInputs(marks, {});
    EXPECT_EQ(withoutStages.splitList.size(), 2);
    EXPECT_TRUE(withoutStages.contactRatioSplitList.isEmpty());
    EXPECT_TRUE(withoutStages.breathConfList.isEmpty());
}

}  // namespace
