#include "agent_benches/scholar/tools/scholar_dataset_profile_tool.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>

#include "agent_benches/scholar/common/scholar_exception.h"
#include "agent_benches/scholar/tools/scholar_dataset_profile.h"
#include "support/run_task.h"
#include "velmora/core/tool/tool_execution_result.h"

namespace agent_benches {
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
        const bool parsed = parseScholarNumber(text.toUtf8(), &read);
        EXPECT_EQ(parsed, ok && std::isfinite(expected));
        if (parsed) {
            EXPECT_EQ(read, expected);
        }
    }
}

// The bytes of a literal, NULs included.
template <std::size_t N>
QByteArray raw(const char (&text)[N]) {
    return QByteArray(text, qsizetype(N - 1));
}

// Every statistic of a batch whose text quotes, breaks and pads its values the awkward ways
// files do; the whole profile is compared, so a faster reader must give the same document.
TEST(ScholarCsvProfileTest, AwkwardTextGivesTheSameProfile) {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* columns;
        int rowCount;
    };
    const Case cases[] = {
        {"quotes, doubled quotes and a quoted number",
         raw("\"h,1\",h2\n\"a\"\"b\",1\n\"a\"\"b\",\"2\"\n\"\",\" 3 \"\n"),
         R"([{"name":"h,1","missingCount":1,"missingRate":0.3333,"valueType":"categorical",)"
         R"("topValues":[{"value":"a\"b","count":2}],"distinctCount":1},)"
         R"({"name":"h2","missingCount":0,"missingRate":0.0,"valueType":"numeric",)"
         R"("min":1.0,"max":3.0,"mean":2.0,"sd":0.8165}])",
         3},
        {"line breaks inside quotes, text after a closing quote, an open quote at the end",
         raw("k,v\n\"line\nbreak\",1\n\"ab\"cd,\"x\"\"\"y\n\"open,\n"),
         R"([{"name":"k","missingCount":0,"missingRate":0.0,"valueType":"categorical",)"
         R"("topValues":[{"value":"abcd","count":1},{"value":"line\nbreak","count":1},)"
         R"({"value":"open,","count":1}],"distinctCount":3},)"
         R"({"name":"v","missingCount":1,"missingRate":0.3333,"valueType":"categorical",)"
         R"("topValues":[{"value":"1","count":1},{"value":"x\"y","count":1}],)"
         R"("distinctCount":2}])",
         3},
        {"a byte-order mark and CRLF line ends", raw("\xEF\xBB\xBFid,v\r\n1,x\r\n2,\r\n\"3\"\r\n"),
         R"([{"name":"id","missingCount":0,"missingRate":0.0,"valueType":"numeric",)"
         R"("min":1.0,"max":3.0,"mean":2.0,"sd":0.8165},)"
         R"({"name":"v","missingCount":2,"missingRate":0.6667,"valueType":"categorical",)"
         R"("topValues":[{"value":"x","count":1}],"distinctCount":1}])",
         3},
        {"empty fields, an empty line and ragged rows", raw("a,b,c\n1\n,,\n\n2,3,4,5\n"),
         R"([{"name":"a","missingCount":2,"missingRate":0.5,"valueType":"numeric",)"
         R"("min":1.0,"max":2.0,"mean":1.5,"sd":0.5},)"
         R"({"name":"b","missingCount":3,"missingRate":0.75,"valueType":"numeric",)"
         R"("min":3.0,"max":3.0,"mean":3.0,"sd":0.0},)"
         R"({"name":"c","missingCount":3,"missingRate":0.75,"valueType":"numeric",)"
         R"("min":4.0,"max":4.0,"mean":4.0,"sd":0.0}])",
         4},
        {"Unicode white space, a mark inside the text, a NUL byte",
         raw(" \xE5\x90\x8D\xC2\xA0,v\n\xE3\x80\x80\xE5\xBC\xA0\xC2\xA0,1e3\n\xE5\xBC\xA0, +5 \n"
             "\xEF\xBB\xBFx\xEF\xBB\xBF,\xE2\x80\xA8-2.5\xE2\x80\x83\na\0b,.5\n"),
         R"([{"name":"名","missingCount":0,"missingRate":0.0,"valueType":"categorical",)"
         R"("topValues":[{"value":"张","count":2},{"value":"a\u0000b","count":1},)"
         R"({"value":"x","count":1}],"distinctCount":3},)"
         R"({"name":"v","missingCount":0,"missingRate":0.0,"valueType":"numeric",)"
         R"("min":-2.5,"max":1000.0,"mean":250.75,"sd":432.5879}])",
         4},
        {"ties in UTF-16 order: a private-use character after one beyond the BMP",
         raw("k\n\xEE\x80\x80\n\xF0\x9F\x98\x80\nz\n\xEF\xBC\xA1\nA\nz\n"),
         R"([{"name":"k","missingCount":0,"missingRate":0.0,"valueType":"categorical",)"
         R"("topValues":[{"value":"z","count":2},{"value":"A","count":1},)"
         R"({"value":"😀","count":1},)"
         "{\"value\":\"\xEE\x80\x80\",\"count\":1},"  // U+E000, private use
         R"({"value":"Ａ","count":1}],"distinctCount":5}])",
         6},
        {"numbers that are not finite or not plain turn a column categorical",
         raw("n,m,p\n1,2,3\n1e400,NaN,0x10\n"),
         R"([{"name":"n","missingCount":0,"missingRate":0.0,"valueType":"categorical",)"
         R"("topValues":[{"value":"1","count":1},{"value":"1e400","count":1}],)"
         R"("distinctCount":2},)"
         R"({"name":"m","missingCount":0,"missingRate":0.0,"valueType":"categorical",)"
         R"("topValues":[{"value":"2","count":1},{"value":"NaN","count":1}],)"
         R"("distinctCount":2},)"
         R"({"name":"p","missingCount":0,"missingRate":0.0,"valueType":"categorical",)"
         R"("topValues":[{"value":"0x10","count":1},{"value":"3","count":1}],)"
         R"("distinctCount":2}])",
         2},
        {"a header of blanks and a missing final line end", raw("\xEF\xBB\xBF , \"\" \n\t,x"),
         R"([{"name":"","missingCount":1,"missingRate":1.0,"valueType":"empty"},)"
         R"({"name":"\"\"","missingCount":0,"missingRate":0.0,"valueType":"categorical",)"
         R"("topValues":[{"value":"x","count":1}],"distinctCount":1}])",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json profile = profileScholarCsv(c.bytes, QStringLiteral("row/t.csv"));
        EXPECT_EQ(profile["rowCount"], c.rowCount);
        EXPECT_EQ(profile["columnCount"], profile["columns"].size());
        EXPECT_EQ(profile["columns"].dump(), c.columns);
    }
}

// Text that is not UTF-8, or holds no row once its byte-order mark is read, is refused by code.
TEST(ScholarCsvProfileTest, BytesThatAreNotRowsOfUtf8AreRefused) {
    struct Case {
        QByteArray bytes;
        const char* code;
    };
    const Case cases[] = {
        {"a\n\xC3\x28\n", "scholar.profile.read_failed:row/t.csv"},
        {"a\n\xED\xA0\x80\n", "scholar.profile.read_failed:row/t.csv"},
        {"a\n\xC0\x80\n", "scholar.profile.read_failed:row/t.csv"},
        {"a\n\xF4\x90\x80\x80\n", "scholar.profile.read_failed:row/t.csv"},
        {raw("\xFF\xFE"
             "a\0\n\0"),
         "scholar.profile.read_failed:row/t.csv"},
        {"a\nx\xE2\x82", "scholar.profile.read_failed:row/t.csv"},
        {"\xEF\xBB", "scholar.profile.read_failed:row/t.csv"},
        {"", "scholar.profile.csv_empty:row/t.csv"},
        {"\xEF\xBB\xBF", "scholar.profile.csv_empty:row/t.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        try {
            profileScholarCsv(c.bytes, QStringLiteral("row/t.csv"));
            ADD_FAILURE() << "accepted";
        } catch (const ScholarProfileException& e) {
            EXPECT_EQ(e.code(), QString::fromUtf8(c.code));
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
}  // namespace agent_benches
