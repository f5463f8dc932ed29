#include "agent_benches/scholar/tools/scholar_dataset_profile_tool.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>

#include "agent_benches/scholar/tools/scholar_dataset_profile.h"
#include "support/run_task.h"
#include "velmora/core/tool/tool_execution_result.h"

namespace scenario {
namespace {

using framework::Json;
using testing_support::runTask;

void writeProfileFixture(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

const QByteArray kMixedBatch =
    "\xEF\xBB\xBFnum,cat,note,none\n1,a,,\n 2 ,a\n,b,,\n3e2,NaN,x,,extra\n";

class ScholarDatasetProfileToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        write("ws/row/12_组A/345_张三/20260309-row-heart/data.csv", kMixedBatch);
        write("ws/row/12_组A/3456_李四/20260309-row-heart/data.csv", "a\n1\n");
        write("ws/row/12_组A/345_张三/20260309-row-heart/manifest.json", "{}");
        write("ws/row/7/8/header-only.csv", "h1,h2\n");
        write("ws/processed/empty.csv", "");
        write("outside/secret.csv", "secret\n1\n");
        QFile::link(_dir.filePath("outside/secret.csv"), _dir.filePath("ws/row/7/8/linked.csv"));
        QFile::link(_dir.filePath("outside"), _dir.filePath("ws/knowledge"));
    }
    void write(const QString& relative, const QByteArray& bytes) {
        writeProfileFixture(_dir.filePath(relative), bytes);
    }
    velmora::ToolExecutionResult profile(const Json& params) {
        return runTask(_tool.execute(params, {}));
    }

    QTemporaryDir _dir;
    ScholarDatasetProfileTool _tool{_dir.filePath("ws")};
};

TEST_F(ScholarDatasetProfileToolTest, ProfilesOneBatchColumnByColumn) {
    const velmora::ToolExecutionResult result =
        profile({{"path", "./row/12_组A/345_张三/20260309-row-heart/data.csv"}});
    EXPECT_FALSE(result.isError());
    EXPECT_EQ(result.title(), QStringLiteral("数据画像完成"));
    EXPECT_EQ(result.metadata().toJson(), Json::object());
    EXPECT_EQ(
        result.output().toStdString(),
        R"({"scope":{"path":"row/12_组A/345_张三/20260309-row-heart/data.csv"},"batchCount":1,)"
        R"("truncated":false,"batches":[{"path":"./row/12_组A/345_张三/20260309-row-heart/)"
        R"(data.csv","rowCount":4,"columnCount":4,"columns":[)"
        R"({"name":"num","missingCount":1,"missingRate":0.25,"valueType":"numeric",)"
        R"("min":1.0,"max":300.0,"mean":101.0,"sd":140.7148},)"
        R"({"name":"cat","missingCount":0,"missingRate":0.0,"valueType":"categorical",)"
        R"("topValues":[{"value":"a","count":2},{"value":"NaN","count":1},)"
        R"({"value":"b","count":1}],"distinctCount":3},)"
        R"({"name":"note","missingCount":3,"missingRate":0.75,"valueType":"categorical",)"
        R"("topValues":[{"value":"x","count":1}],"distinctCount":1},)"
        R"({"name":"none","missingCount":4,"missingRate":1.0,"valueType":"empty"}]}]})");
}

TEST_F(ScholarDatasetProfileToolTest, RatesTopValuesAndSpreadFollowTheCounts) {
    write("ws/processed/counts.csv",
          "k,one,third\nb,5,1\na,5,\nc,5,\nb,5,2\na,5,\nd,5,3\n"
          "e,5,\nf,5,\ng,5,\nb,5,\na,5,\n");
    const Json batch = Json::parse(
        profile({{"path", "processed/counts.csv"}}).output().toStdString())["batches"][0];
    const Json& k = batch["columns"][0];
    EXPECT_EQ(k["distinctCount"], 7);
    ASSERT_EQ(k["topValues"].size(), 5u);
    EXPECT_EQ(k["topValues"][0], (Json{{"value", "a"}, {"count", 3}}));
    EXPECT_EQ(k["topValues"][1], (Json{{"value", "b"}, {"count", 3}}));
    EXPECT_EQ(k["topValues"][2], (Json{{"value", "c"}, {"count", 1}}));
    EXPECT_EQ(batch["columns"][1]["sd"].dump(), "0.0");
    EXPECT_EQ(batch["columns"][2]["missingRate"].dump(), "0.7273");
    write("ws/processed/thirds.csv", "x\n1\n\n\n");
    const Json thirds = Json::parse(
        profile({{"path", "processed/thirds.csv"}}).output().toStdString())["batches"][0];
    EXPECT_EQ(thirds["columns"][0]["missingRate"].dump(), "0.6667");
    write("ws/processed/huge.csv", "x\n1e20\n-1e20\n");
    const Json huge =
        Json::parse(profile({{"path", "processed/huge.csv"}}).output().toStdString())["batches"][0];
    EXPECT_EQ(huge["columns"][0]["sd"].get<double>(), std::round(1e20 * 1e4) / 1e4);
    write("ws/processed/edge.csv", "x\n1.5e308\n1.5e308\n-1.5e308\n");
    const Json edge =
        Json::parse(profile({{"path", "processed/edge.csv"}}).output().toStdString())["batches"][0];
    EXPECT_DOUBLE_EQ(edge["columns"][0]["mean"].get<double>(), 0.5e308);
    EXPECT_TRUE(edge["columns"][0]["sd"].is_number_float());

    const Json header = Json::parse(
        profile({{"path", "row/7/8/header-only.csv"}}).output().toStdString())["batches"][0];
    EXPECT_EQ(header["rowCount"], 0);
    EXPECT_EQ(header["columns"][1].dump(),
              R"({"name":"h2","missingCount":0,"missingRate":0,"valueType":"empty"})");
}

TEST_F(ScholarDatasetProfileToolTest, ScopesFindSubjectFoldersByIdAndSkipLinks) {
    struct Case {
        Json params;
        const char* scope;
        int batchCount;
    };
    const Case cases[] = {
        {Json::object(), R"({"projectId":"all"})", 3},
        {{{"groupId", 12}}, R"({"groupId":12})", 2},
        {{{"groupId", 12}, {"subjectId", 345}}, R"({"groupId":12,"subjectId":345})", 1},
        {{{"groupId", 7}, {"subjectId", 8}, {"path", nullptr}},
         R"({"groupId":7,"subjectId":8})",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params.dump());
        const velmora::ToolExecutionResult result = profile(c.params);
        ASSERT_FALSE(result.isError()) << result.output().toStdString();
        const Json document = Json::parse(result.output().toStdString());
        EXPECT_EQ(document["scope"].dump(), c.scope);
        EXPECT_EQ(document["batchCount"], c.batchCount);
        EXPECT_EQ(document["truncated"], false);
    }
    const Json subject =
        Json::parse(profile({{"groupId", 12}, {"subjectId", 345}}).output().toStdString());
    EXPECT_EQ(subject["batches"][0]["path"], "row/12_组A/345_张三/20260309-row-heart/data.csv");
}

TEST_F(ScholarDatasetProfileToolTest, ManyBatchesAreTruncatedInPathOrder) {
    for (int i = 0; i < 51; ++i) {
        write(QStringLiteral("ws/row/9/1/b%1.csv").arg(i, 2, 10, QChar(u'0')), "v\n1\n");
    }
    const Json document =
        Json::parse(profile({{"groupId", 9}, {"subjectId", 1}}).output().toStdString());
    EXPECT_EQ(document["batchCount"], 51);
    EXPECT_EQ(document["truncated"], true);
    ASSERT_EQ(document["batches"].size(), 50u);
    EXPECT_EQ(document["batches"][0]["path"], "row/9/1/b00.csv");
    EXPECT_EQ(document["batches"][49]["path"], "row/9/1/b49.csv");
}

TEST_F(ScholarDatasetProfileToolTest, FailuresComeBackAsCodes) {
    write("ws/row/5/6/bad.csv", "a\n\xff\xfe\n");
    write("ws/row/5/6/a.csv", "a\n1\n");
    QDir().mkpath(_dir.filePath("ws/row/4/1/empty"));
    write("ws/../other/row/1/1/x.csv", "a\n1\n");
    struct Case {
        Json params;
        QString output;
        bool plain;
    };
    const QString invalid = QStringLiteral("scholar.profile.parameters_invalid");
    const Case cases[] = {
        {{{"groupId", 0}}, invalid, true},
        {{{"groupId", 12.0}}, invalid, true},
        {{{"subjectId", 3}}, invalid, true},
        {{{"path", "row/7/8/header-only.csv"}, {"groupId", 7}}, invalid, true},
        {{{"path", 3}}, invalid, true},
        {{{"groupId", 7}, {"limit", 1}}, invalid, true},
        {{{"path", "row"}}, invalid, true},
        {{{"path", "row/"}}, invalid, true},
        {{{"path", "row//a.csv"}}, invalid, true},
        {{{"path", "row/../x.csv"}}, invalid, true},
        {{{"path", "row/.cache/a.csv"}}, invalid, true},
        {{{"path", "outputs/a.csv"}}, invalid, true},
        {{{"path", "data/a.csv"}}, invalid, true},
        {{{"path", "../other/row/1/1/x.csv"}}, invalid, true},
        {{{"path", "knowledge/secret.csv"}}, "scholar.profile.path_escape", false},
        {{{"path", "row/7/8/linked.csv"}}, "scholar.profile.path_escape", false},
        {{{"path", "row\\7\\8\\gone.csv"}}, "scholar.profile.file_missing:row/7/8/gone.csv", false},
        {{{"path", "processed/empty.csv"}}, "scholar.profile.csv_empty:processed/empty.csv", false},
        {{{"groupId", 12}, {"subjectId", 9}}, "scholar.profile.scope_missing:row/12/9", false},
        {{{"groupId", 99}}, "scholar.profile.scope_missing:row/99", false},
        {{{"groupId", 4}}, "scholar.profile.scope_empty", false},
        {{{"groupId", 5}}, "scholar.profile.read_failed:row/5/6/bad.csv", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params.dump());
        const velmora::ToolExecutionResult result = profile(c.params);
        EXPECT_EQ(result.output(), c.output);
        EXPECT_EQ(result.title(), QStringLiteral("数据画像失败"));
        EXPECT_TRUE(result.isError());
        EXPECT_EQ(result.metadata().toJson().contains("errorContinuation"), !c.plain);
    }
    EXPECT_TRUE(_tool.validateParameters(Json::object()));
    EXPECT_TRUE(_tool.validateParameters({{"path", "/row/1/2/a.csv"}, {"groupId", nullptr}}));

    QTemporaryDir empty;
    ScholarDatasetProfileTool bare{empty.path()};
    EXPECT_EQ(runTask(bare.execute(Json::object(), {})).output(),
              QStringLiteral("scholar.profile.scope_missing:row"));
}

// The profile's quick number reading answers as QString's own reading, edge cases included.
TEST(ScholarNumberTest, ReadsWhatQStringReadsAsAFiniteNumber) {
    const char16_t* const texts[] = {u"5",
                                     u"+5",
                                     u"-5",
                                     u"+-5",
                                     u"--1",
                                     u"5.",
                                     u".5",
                                     u"-.5",
                                     u"+.5",
                                     u"1e5",
                                     u"1E+5",
                                     u"1e-5",
                                     u"1e",
                                     u"e5",
                                     u"+",
                                     u"-",
                                     u"",
                                     u"1e400",
                                     u"-1e400",
                                     u"1e-400",
                                     u"4e-320",
                                     u"0x10",
                                     u"nan",
                                     u"inf",
                                     u"1,5",
                                     u"１２",
                                     u" 7 ",
                                     u"00012",
                                     u"1.2.3",
                                     u"12345678901234567890123",
                                     u"0.1",
                                     u"-0",
                                     u"1e+",
                                     u"5e-",
                                     u".",
                                     u"-e1",
                                     u"9.999999999999999e307"};
    for (const char16_t* raw : texts) {
        const QString text = QString::fromUtf16(raw);
        SCOPED_TRACE(text.toStdString());
        bool ok = false;
        const double expected = QStringView(text).toDouble(&ok);
        double read = -12345;
        const bool parsed = parseScholarNumber(text, &read);
        EXPECT_EQ(parsed, ok && std::isfinite(expected));
        if (parsed) {
            EXPECT_EQ(read, expected);
        }
    }
}

// A column read as numbers until a value that is not one counts every value it held.
TEST(ScholarNumberTest, AColumnThatTurnsCategoricalCountsTheNumbersBeforeIt) {
    const Json profile =
        profileScholarCsv("k,v\na,1\nb, 1\nc,2\nd,\ne,x\n", QStringLiteral("row/a.csv"));
    const Json& v = profile["columns"][1];
    EXPECT_EQ(v["valueType"], "categorical");
    EXPECT_EQ(v["missingCount"], 1);
    EXPECT_EQ(v["distinctCount"], 3);
    EXPECT_EQ(v["topValues"][0], (Json{{"value", "1"}, {"count", 2}}));
    EXPECT_EQ(profile["rowCount"], 5);
}

}  // namespace
}  // namespace scenario
