#include "client/features/export/user/grid_export.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "support/print_to.h"
#include "velmora/core/office/xlsx_reader.h"

namespace {

QList<QStringList> readBack(const QByteArray& bytes, QString* sheetName = nullptr) {
    const auto content = velmora::XlsxReader::parse(bytes, QStringLiteral("g.xlsx"));
    EXPECT_EQ(content.sheets.size(), 1);
    if (sheetName) *sheetName = content.sheets.first().name;
    QList<QStringList> out;
    for (const auto& row : content.sheets.first().rows) {
        QStringList cells;
        for (const auto& cell : row) cells.append(cell ? cell->value : QString());
        out.append(cells);
    }
    return out;
}

TEST(GridExportTest, MissingCells) {
    for (const char* missing : {"", "  ", "null", " - ", "-"}) {
        EXPECT_TRUE(client::isMissingCell(QString::fromUtf8(missing))) << missing;
    }
    for (const char* present : {"/", "0", "--", "Null", "x"}) {
        EXPECT_FALSE(client::isMissingCell(QString::fromUtf8(present))) << present;
    }
}

TEST(GridExportTest, RowsAtOrBelowTheThresholdAreDropped) {
    // Six columns: divisor 2, so each missing cell costs 50 points.
    const client::GridSnapshot grid{{"用户ID", "编号", "昵称", "开始时间", "完成时间", "Q1"},
                                    {{"1", "S1", "甲", "/", "t", "a"},
                                     {"2", "-", "乙", "/", "t", "b"},
                                     {"3", "-", "丙", "/", "t", "null"},
                                     {"4", "S4", "丁", "/", "t", "=SUM(A1)"}}};
    const struct {
        int threshold;
        QStringList kept;
    } cases[] = {
        {0, {"1", "2", "3", "4"}}, {49, {"1", "2", "4"}}, {50, {"1", "4"}}, {99, {"1", "4"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.threshold);
        QString sheet;
        const auto rows = readBack(client::buildGridWorkbook(grid, c.threshold), &sheet);
        EXPECT_EQ(sheet, "问卷");
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows.first(), grid.titles);
        QStringList kept;
        for (const auto& row : rows.mid(1)) kept.append(row.first());
        EXPECT_EQ(kept, c.kept);
    }
    const auto rows = readBack(client::buildGridWorkbook(grid, 0));
    EXPECT_EQ(rows.last().last(), "=SUM(A1)") << "a text cell, never a formula";
}

TEST(GridExportTest, NoRowsOrNoColumns) {
    const auto titlesOnly =
        readBack(client::buildGridWorkbook({{"a", "b", "c", "d", "e"}, {}}, 50));
    EXPECT_EQ(titlesOnly, (QList<QStringList>{{"a", "b", "c", "d", "e"}}));
    EXPECT_TRUE(readBack(client::buildGridWorkbook({}, 50)).isEmpty());
}

TEST(GridExportTest, FileNameCarriesTheConfigurationMadeSafe) {
    const qint64 start = QDateTime(QDate(2026, 3, 1), QTime(15, 0)).toMSecsSinceEpoch();
    const qint64 end = QDateTime(QDate(2026, 3, 8), QTime(1, 0)).toMSecsSinceEpoch();
    const struct {
        std::optional<QString> name;
        QString expected;
    } cases[] = {
        {std::nullopt, "20260301-20260308_42.xlsx"},
        {QStringLiteral("睡眠问卷"), "睡眠问卷_20260301-20260308_42.xlsx"},
        {QStringLiteral("../a/b"), ".._a_b_20260301-20260308_42.xlsx"},
        {QStringLiteral(".."), "20260301-20260308_42.xlsx"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(client::gridExportFileName(c.name, start, end, 42), c.expected);
    }
}

}  // namespace
