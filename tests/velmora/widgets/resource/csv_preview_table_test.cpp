#include "velmora/widgets/resource/csv_preview_table.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QLabel>
#include <QTableView>
#include <QThreadPool>

#include "support/local_time_zone.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using velmora::CsvPreviewData;
using velmora::CsvPreviewTable;

QString csvOfRows(int dataRows) {
    QString text = "id,name\n";
    for (int i = 0; i < dataRows; ++i) text += QStringLiteral("%1,n%1\n").arg(i);
    return text;
}

QString summaryOf(const CsvPreviewTable& table) {
    const auto* label = table.findChild<QLabel*>("csvPreviewSummary");
    return label ? label->text() : QString();
}

TEST(CsvPreviewDataTest, KeepsTheFirstRowsAndCountsAll) {
    const CsvPreviewData data = CsvPreviewData::parse(csvOfRows(250));
    EXPECT_EQ(data.headers, (QStringList{"id", "name"}));
    ASSERT_EQ(data.rows.size(), 200);
    EXPECT_EQ(data.rows.front(), (QStringList{"0", "n0"}));
    EXPECT_EQ(data.rows.back(), (QStringList{"199", "n199"}));
    EXPECT_EQ(data.totalRows, 250);

    EXPECT_TRUE(CsvPreviewData::parse("").isEmpty());
    const CsvPreviewData headerOnly = CsvPreviewData::parse("a,b\n");
    EXPECT_EQ(headerOnly.headers, (QStringList{"a", "b"}));
    EXPECT_EQ(headerOnly.totalRows, 0);
    EXPECT_EQ(CsvPreviewData::parse("a\n1\n2\n").totalRows, 2);
}

// 1767225600000 is 2026-01-01 00:00 UTC, 08:00 in Shanghai.
TEST(CsvPreviewDataTest, EpochMillisecondsInTimeColumnsReadAsLocalDates) {
    testing_support::LocalTimeZone zone("Asia/Shanghai");
    const struct {
        const char* header;
        const char* cell;
        const char* shown;
    } cases[] = {
        {"record_time", "1767225600000", "2026-01-01 08:00:00"},
        {"createTime", " 1767225600123 ", "2026-01-01 08:00:00"},
        {"GO_BED_TIME", "1767225600000", "2026-01-01 08:00:00"},
        {"record_time", "", ""},
        {"record_time", "2026-01-01", "2026-01-01"},
        {"record_time", "-1767225600000", "-1767225600000"},
        // Outside 2000 to 2100: a count or a duration, not a time.
        {"sleep_time", "480", "480"},
        {"record_time", "99999999999999", "99999999999999"},
        {"heart_value", "1767225600000", "1767225600000"},
        {"timezone", "1767225600000", "1767225600000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CsvPreviewData::shownCell(QString::fromUtf8(c.header), QString::fromUtf8(c.cell)),
                  QString::fromUtf8(c.shown))
            << c.header << " " << c.cell;
    }
}

TEST(CsvPreviewTableTest, ATimeCellShowsItsDateAndKeepsTheNumberInItsTooltip) {
    testing_support::LocalTimeZone zone("Asia/Shanghai");
    CsvPreviewTable table("record_key,record_time\nd3:t1767225600000,1767225600000\n");
    const QAbstractItemModel* model = table.findChild<QTableView*>("csvPreviewTable")->model();
    EXPECT_EQ(model->index(0, 1).data().toString(), "record_time");
    EXPECT_EQ(model->index(1, 0).data().toString(), "d3:t1767225600000");
    EXPECT_FALSE(model->index(1, 0).data(Qt::ToolTipRole).isValid());
    EXPECT_EQ(model->index(1, 1).data().toString(), "2026-01-01 08:00:00");
    EXPECT_EQ(model->index(1, 1).data(Qt::ToolTipRole).toString(), "1767225600000");
}

TEST(CsvPreviewTableTest, TheSummarySaysHowManyRowsAreShown) {
    struct Case {
        int rows;
        QString summary;
        int tableRows;  // the header row included
    };
    const Case cases[] = {
        {0, "共 0 行", 1},
        {2, "共 2 行", 3},
        {200, "共 200 行", 201},
        {250, "共 250 行，预览前 200 行", 201},
    };
    for (const Case& c : cases) {
        CsvPreviewTable table(csvOfRows(c.rows));
        EXPECT_EQ(summaryOf(table), c.summary) << c.rows;
        const auto* view = table.findChild<QTableView*>("csvPreviewTable");
        ASSERT_NE(view, nullptr) << c.rows;
        EXPECT_EQ(view->model()->rowCount(), c.tableRows) << c.rows;
    }
}

TEST(CsvPreviewTableTest, ShortRowsAreFilledUpToTheWidestRow) {
    CsvPreviewTable table("a,b\n1,2,3\nx\n");
    const QAbstractItemModel* model = table.findChild<QTableView*>("csvPreviewTable")->model();
    ASSERT_EQ(model->columnCount(), 3);
    EXPECT_EQ(model->index(0, 2).data().toString(), "");
    EXPECT_EQ(model->index(1, 2).data().toString(), "3");
    EXPECT_EQ(model->index(2, 0).data().toString(), "x");
    EXPECT_EQ(model->index(2, 1).data().toString(), "");
    EXPECT_TRUE(model->index(0, 0).data(Qt::FontRole).value<QFont>().bold() ||
                model->index(0, 0).data(Qt::FontRole).value<QFont>().weight() == QFont::DemiBold);
}

TEST(CsvPreviewTableTest, AnEmptyTextSaysSoAndNewContentIsShown) {
    CsvPreviewTable table("");
    const auto* empty = table.findChild<QLabel*>("csvPreviewEmpty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), "(空文件)");

    table.setContent("h\n1\n");
    EXPECT_EQ(summaryOf(table), "共 1 行");
    EXPECT_EQ(table.findChild<QLabel*>("csvPreviewEmpty"), nullptr);
}

TEST(CsvPreviewTableTest, ALargeTextIsParsedOffTheUiThreadAndOnlyTheLatestIsShown) {
    const QString large = csvOfRows(40000);
    ASSERT_GT(large.size(), CsvPreviewTable::kAsyncChars);
    CsvPreviewTable table(large);
    EXPECT_FALSE(table.data().has_value());
    // Replaced before the first parse ends: only the second text may show.
    const QString second = csvOfRows(30000);
    table.setContent(second);
    ASSERT_TRUE(testing_support::waitUntil([&] { return table.data().has_value(); },
                                           std::chrono::seconds(60)));
    EXPECT_EQ(table.data()->totalRows, 30000);
    EXPECT_EQ(summaryOf(table), "共 30000 行，预览前 200 行");
    // The first parse's result, once it is in, changes nothing.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(table.data()->totalRows, 30000);
}

}  // namespace
