#include "client/features/subject/exports/task_data_workbook.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "support/local_time_zone.h"
#include "support/print_to.h"
#include "velmora/core/office/office_archive.h"
#include "velmora/core/office/xlsx_reader.h"

namespace {

using client::TaskWorkbookOptions;
using framework::WorkbookCell;

qint64 taskTime(int month, int day, int hour) {
    return QDateTime(QDate(2026, month, day), QTime(hour, 0)).toMSecsSinceEpoch();
}

framework::UserTask taskOf(qint64 id, const QString& text, qint64 flowType, qint64 jsonId,
                           qint64 created, std::optional<qint64> type = std::nullopt) {
    framework::UserTask t;
    t.id = id;
    t.text = text;
    t.flowType = flowType;
    t.jsonId = jsonId;
    t.createTime = created;
    t.type = type;
    t.status = 3;
    t.timer = 0;
    return t;
}

models::UserQuiz quizOf(qint64 taskId, qint64 jsonId, qint64 created, const char* scores) {
    models::UserQuiz q;
    q.taskId = taskId;
    q.jsonId = jsonId;
    q.createTime = created;
    q.scores = QString::fromUtf8(scores);
    return q;
}

models::QuizQuestionData questionOf(qint64 nodeId, const QString& text, double posX) {
    models::QuizQuestionData q;
    q.nodeId = nodeId;
    q.text = text;
    q.posX = posX;
    return q;
}

// Two questionnaire tasks of one form on 1 March, one form task on 3 March, a resident
// questionnaire with two results: the cases of the export's numbering and columns.
models::UserTaskMergeData monthData() {
    models::UserTaskMergeData d;
    d.userTaskList = {taskOf(1, "晨间量表", 7, 50, taskTime(3, 1, 9)),
                      taskOf(2, "晚间量表", 7, 50, taskTime(3, 1, 15)),
                      taskOf(3, "睡眠日记", 8, 60, taskTime(3, 3, 8)),
                      taskOf(4, "常驻量表", 7, 70, taskTime(3, 3, 10), 7)};
    // Listed out of their posX order on purpose.
    d.questionMaps[50] = {questionOf(502, "入睡", 200), questionOf(501, "情绪", 100)};
    d.questionMaps[70] = {questionOf(701, "压力", 10)};
    d.userQuizList = {
        quizOf(1, 50, taskTime(3, 1, 10), R"({"a":{"nodeId":501,"dimId":"d","score":0},
                                       "b":{"nodeId":502,"dimId":"d","score":2.5}})"),
        quizOf(1, 50, taskTime(3, 1, 11), R"({"a":{"nodeId":501,"dimId":"d","score":3}})"),
        quizOf(4, 70, taskTime(3, 3, 11), R"({"a":{"nodeId":701,"dimId":"d","score":4}})"),
        quizOf(4, 70, taskTime(3, 3, 12), R"({"a":{"nodeId":701,"dimId":"d","score":5}})"),
    };
    models::UserSummary summary;
    summary.taskId = 3;
    summary.jsonId = 60;
    summary.createTime = taskTime(3, 3, 9);
    summary.summary =
        QStringLiteral(R"([{"nodeId":602,"icon":"","key":"k2","text":"时长","value":"7"},
                           {"nodeId":601,"icon":"","key":"k1","text":"质量","value":"好"}])");
    d.userSummaryList = {summary};
    return d;
}

QString shown(const framework::WorkbookSheet& sheet, int row, int column) {
    return sheet.cell(row, column).toText();
}

TEST(TaskDataWorkbookTest, NumbersDaysTasksAndResultsAndFillsTheFormColumns) {
    testing_support::LocalTimeZone zone("Asia/Shanghai");
    TaskWorkbookOptions options;
    options.resident = true;
    options.subjectNum = QStringLiteral("S-01");
    options.subjectName = QStringLiteral("张三");
    const framework::Workbook book = client::buildTaskDataWorkbook(monthData(), options);
    const framework::WorkbookSheet& sheet = book.sheet(0);
    EXPECT_EQ(sheet.name(), "任务数据");
    EXPECT_EQ(shown(sheet, 0, 4), "任务天数");
    // Groups: form 50 (questions by posX), form 60 (its summary's categories), form 70.
    EXPECT_EQ(shown(sheet, 0, 12), "晨间量表");
    EXPECT_EQ(shown(sheet, 1, 12), "情绪");
    EXPECT_EQ(shown(sheet, 1, 13), "入睡");
    EXPECT_EQ(shown(sheet, 0, 14), "睡眠日记");
    EXPECT_EQ(shown(sheet, 1, 14), "时长");
    EXPECT_EQ(shown(sheet, 1, 15), "质量");
    EXPECT_EQ(shown(sheet, 0, 16), "常驻量表");

    const struct {
        int row;
        const char* name;
        const char* day;
        const char* withinDay;
        const char* running;
    } rows[] = {
        {2, "晨间量表", "1", "1", "1"},  // its first result's answers beside it
        {4, "晚间量表", "1", "2", "2"},  // the second result took row 3
        {5, "睡眠日记", "2", "1", "3"},
        {6, "常驻量表", "2", "2", "4"},  // one row per result of a resident task
        {7, "常驻量表", "2", "2", "4"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(shown(sheet, r.row, 0), "S-01");
        EXPECT_EQ(shown(sheet, r.row, 2), r.name);
        EXPECT_EQ(shown(sheet, r.row, 4), r.day);
        EXPECT_EQ(shown(sheet, r.row, 5), r.withinDay);
        EXPECT_EQ(shown(sheet, r.row, 6), r.running);
    }
    EXPECT_EQ(sheet.cell(2, 11), WorkbookCell(qint64(0)));  // the count, zero included
    EXPECT_TRUE(sheet.cell(2, 12).isEmpty());               // a score of 0
    EXPECT_EQ(sheet.cell(2, 13), WorkbookCell(2.5));
    EXPECT_TRUE(sheet.cell(3, 2).isEmpty());  // the second result: answers only
    EXPECT_EQ(sheet.cell(3, 12), WorkbookCell(3.0));
    EXPECT_EQ(shown(sheet, 5, 3), "表单");
    EXPECT_EQ(shown(sheet, 5, 14), "7");
    EXPECT_EQ(shown(sheet, 5, 15), "好");
    EXPECT_EQ(shown(sheet, 6, 8), "2026-03-03 11:00");  // a result row's own completion time
    EXPECT_EQ(shown(sheet, 7, 8), "2026-03-03 12:00");
    EXPECT_EQ(sheet.cell(7, 16), WorkbookCell(5.0));
    EXPECT_EQ(shown(sheet, 2, 9), "/");  // no deadline
    EXPECT_EQ(sheet.rowCount(), 8);

    // The bytes read back with the headers merged over both header rows and over each group.
    const QByteArray bytes = book.encode();
    const auto content = velmora::XlsxReader::parse(bytes, QStringLiteral("t.xlsx"));
    const auto& cell = content.sheets.at(0).rows.at(2).at(13);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->type, velmora::XlsxCellType::number);
    const QString xml = QString::fromUtf8(
        velmora::OfficeArchive(bytes).read(QStringLiteral("xl/worksheets/sheet1.xml")).value());
    for (const char* range : {"A1:A2", "L1:L2", "M1:N1", "O1:P1"}) {
        EXPECT_TRUE(xml.contains(QStringLiteral("<mergeCell ref=\"%1\"").arg(QLatin1String(range))))
            << range;
    }
}

TEST(TaskDataWorkbookTest, ExcludedResidentsStillCountAndAFilteredFirstTaskSetsTheDay) {
    testing_support::LocalTimeZone zone("Europe/Berlin");
    TaskWorkbookOptions options;  // residents left out
    options.exclude = {QStringLiteral("晨间"), QStringLiteral("晚间")};
    const framework::Workbook book = client::buildTaskDataWorkbook(monthData(), options);
    const framework::WorkbookSheet& sheet = book.sheet(0);
    EXPECT_EQ(shown(sheet, 0, 12), "睡眠日记");  // groups only of passing tasks
    EXPECT_EQ(shown(sheet, 0, 14), "常驻量表");  // the left-out resident task keeps its columns
    // The filtered 1 March task was the previous day of the first exported one.
    EXPECT_EQ(shown(sheet, 2, 2), "睡眠日记");
    EXPECT_EQ(shown(sheet, 2, 4), "2");
    EXPECT_EQ(shown(sheet, 2, 5), "1");
    EXPECT_EQ(shown(sheet, 2, 6), "1");
    EXPECT_EQ(sheet.rowCount(), 3);  // no rows for the resident task
}

TEST(TaskDataWorkbookTest, KeywordsAndOneBadRecordFailingTheWholeBuild) {
    const struct {
        QStringList exclude;
        QStringList include;
        bool passes;
    } cases[] = {
        {{}, {}, true},
        {{QStringLiteral("晨")}, {}, false},
        {{}, {QStringLiteral("晚"), QStringLiteral("晨")}, true},
        {{QStringLiteral("量表")}, {QStringLiteral("晨间")}, false},  // exclusion wins
        {{}, {QStringLiteral(" ")}, false},                           // only blanks: nothing
        {{QStringLiteral(" ")}, {}, true},
        {{}, {QStringLiteral("晨间量表x")}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(client::taskPassesKeywords(QStringLiteral("晨间量表"), c.exclude, c.include),
                  c.passes)
            << c.exclude.join(u'|').toStdString() << " / " << c.include.join(u'|').toStdString();
    }
    EXPECT_EQ(client::exportDataTypeName(7), "问卷");
    EXPECT_EQ(client::exportDataTypeName(3), "未知");
    EXPECT_TRUE(client::fillIntValue(0).isEmpty());
    EXPECT_EQ(client::fillIntValue(0, true), WorkbookCell(qint64(0)));

    models::UserTaskMergeData bad = monthData();
    bad.userQuizList[2].scores = QStringLiteral("[1,2]");
    try {
        client::buildTaskDataWorkbook(bad, {.resident = true});
        FAIL() << "a score text that is no object must fail the build";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("task 4: ")) << e.what();
    }
    bad.userQuizList[2].scores = QStringLiteral("{not json");
    EXPECT_ANY_THROW(client::buildTaskDataWorkbook(bad, {.resident = true}));
}

}  // namespace
