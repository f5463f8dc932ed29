// The framework's workbook writer, read back by the office reader a user's file goes through.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <functional>
#include <limits>

#include "framework/platform/workbook/workbook.h"
#include "framework/platform/workbook/workbook_stream_writer.h"
#include "velmora/core/office/office_archive.h"
#include "velmora/core/office/xlsx_reader.h"

namespace {

using framework::Workbook;
using framework::WorkbookCell;
using framework::WorkbookError;
using framework::WorkbookRow;
using framework::WorkbookStreamWriter;
using velmora::XlsxCellType;
using velmora::XlsxContent;
using velmora::XlsxReader;

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

QString part(const QByteArray& xlsx, const QString& name) {
    velmora::OfficeArchive archive(xlsx);
    return QString::fromUtf8(archive.read(name).value_or(QByteArray()));
}

QString text(const XlsxContent& content, int sheet, int row, int column) {
    const auto& cell = content.sheets.at(sheet).rows.at(row).at(column);
    return cell ? cell->value : QString();
}

TEST(WorkbookReadbackTest, TypedCellsReadBackAsSpreadsheetsShowThem) {
    const QDateTime noon(QDate(2026, 3, 1), QTime(12, 30, 0));
    struct Case {
        WorkbookCell cell;
        XlsxCellType type;
        QString shown;
    };
    const QList<Case> cases = {
        {WorkbookCell("受试者"), XlsxCellType::string, "受试者"},
        {WorkbookCell("=1+1"), XlsxCellType::string, "=1+1"},  // never a formula
        {WorkbookCell(qint64(9007199254740)), XlsxCellType::number, "9007199254740"},
        {WorkbookCell(72.5), XlsxCellType::number, "72.5"},
        {WorkbookCell(true), XlsxCellType::string, "是"},
        {WorkbookCell(false), XlsxCellType::string, "否"},
        {WorkbookCell(std::nan("")), XlsxCellType::string, "NaN"},
        {WorkbookCell(-std::numeric_limits<double>::infinity()), XlsxCellType::string, "-Infinity"},
    };
    Workbook book;
    auto& sheet = book.addSheet("数据");
    WorkbookRow row;
    for (const Case& c : cases) {
        row.append(c.cell);
    }
    row.append(WorkbookCell(noon));
    sheet.appendRow(row);
    const QByteArray xlsx = book.encode();

    const XlsxContent content = XlsxReader::parse(xlsx, "book.xlsx");
    ASSERT_EQ(content.sheets.size(), 1);
    EXPECT_EQ(content.sheets[0].name, "数据");
    for (int i = 0; i < cases.size(); ++i) {
        const auto& cell = content.sheets[0].rows.at(0).at(i);
        ASSERT_TRUE(cell.has_value()) << i;
        EXPECT_EQ(cell->type, cases[i].type) << i;
        EXPECT_EQ(cell->value, cases[i].shown) << i;
        EXPECT_FALSE(cell->formula.has_value()) << i;
    }
    EXPECT_TRUE(part(xlsx, "xl/styles.xml").contains("yyyy-mm-dd hh:mm:ss"));
    // 2026-03-01 is day 46082 from 1899-12-30; half past noon adds 0.5208…
    EXPECT_TRUE(part(xlsx, "xl/worksheets/sheet1.xml").contains("<v>46082.52083"));
    EXPECT_EQ(WorkbookCell(noon).toText(), "2026-03-01 12:30:00");
}

TEST(WorkbookReadbackTest, MergesKeepTheirValueAndCellsWrittenAnywhere) {
    Workbook book;
    auto& sheet = book.addSheet("任务");
    sheet.mergeRange(0, 0, 0, 2, "基本信息");
    sheet.writeRow(1, 1, {"姓名", "年龄"});
    sheet.setCell(3, 0, 7);
    sheet.setCell(1, 0, "编号");
    sheet.setColumnWidth(0, 24);
    EXPECT_EQ(sheet.rowCount(), 4);
    EXPECT_EQ(sheet.cell(1, 2), WorkbookCell("年龄"));
    EXPECT_TRUE(sheet.cell(2, 0).isEmpty());
    EXPECT_TRUE(sheet.cell(9, 9).isEmpty());

    const QByteArray xlsx = book.encode();
    const QString xml = part(xlsx, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(xml.contains("<mergeCell ref=\"A1:C1\"/>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("width=\"24")) << xml.toStdString();
    const XlsxContent content = XlsxReader::parse(xlsx, "book.xlsx");
    EXPECT_EQ(text(content, 0, 0, 0), "基本信息");
    EXPECT_EQ(text(content, 0, 1, 0), "编号");
    EXPECT_EQ(text(content, 0, 1, 2), "年龄");
    EXPECT_EQ(text(content, 0, 3, 0), "7");
}

TEST(WorkbookReadbackTest, StreamWriterWritesSheetsInOrderAndCleansUp) {
    QString folder;
    QByteArray xlsx;
    {
        WorkbookStreamWriter writer;
        writer.addSheet("A");
        writer.setColumnWidth(1, 30);
        for (int r = 0; r < 2000; ++r) {
            writer.appendRow({r, QStringLiteral("第%1行").arg(r), r * 0.5});
        }
        EXPECT_EQ(writer.rowCount(), 2000);
        writer.addSheet("B");
        EXPECT_EQ(writer.rowCount(), 0);
        writer.appendRow({"only"});
        const QString path = writer.finish();
        folder = QFileInfo(path).absolutePath();
        xlsx = fileBytes(path);
        EXPECT_THROW(writer.appendRow({"late"}), WorkbookError);
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
    const XlsxContent content = XlsxReader::parse(xlsx, "stream.xlsx");
    ASSERT_EQ(content.sheets.size(), 2);
    EXPECT_EQ(content.sheets[0].rows.size(), 2000);
    EXPECT_EQ(text(content, 0, 1999, 1), "第1999行");
    EXPECT_EQ(text(content, 0, 1999, 2), "999.5");
    EXPECT_EQ(text(content, 1, 0, 0), "only");
    EXPECT_TRUE(part(xlsx, "xl/worksheets/sheet1.xml").contains("width=\"30"));
}

TEST(WorkbookReadbackTest, TextFromUtf8WritesTheSheetOfTheDecodedText) {
    const std::string texts[] = {
        "plain",
        "答案十七",
        "\xF0\x9F\x98\x80 emoji",
        "\xEF\xBB\xBF"
        "after a byte-order mark",
        "tab\tline\ncontrol\x01\x1F end",
        "<&>\"'",
        "_x0041_ escaped already",
        "bad \xFF byte",
        "cut \xE7\xAD",
        "overlong \xC0\x80",
        "surrogate \xED\xA0\x80",
        "beyond \xF4\x90\x80\x80",
    };
    const auto sheetOf = [&](bool fromUtf8) {
        WorkbookStreamWriter writer;
        writer.addSheet("S");
        for (const std::string& t : texts) {
            if (fromUtf8) {
                writer.writeUtf8(1, t.c_str());
                writer.endRow();
            } else {
                writer.appendRow({WorkbookCell(), QString::fromStdString(t)});
            }
        }
        return part(fileBytes(writer.finish()), "xl/worksheets/sheet1.xml");
    };
    const QString decoded = sheetOf(false);
    EXPECT_TRUE(decoded.contains(QStringLiteral("答案十七")));
    EXPECT_TRUE(decoded.contains(QStringLiteral("bad \uFFFD byte")));
    EXPECT_EQ(sheetOf(true), decoded);
}

TEST(WorkbookReadbackTest, LimitsAndBadNamesFailTheEncode) {
    const QList<std::pair<const char*, std::function<void(Workbook&)>>> cases = {
        {"repeated name, any case",
         [](Workbook& b) {
             b.addSheet("Data");
             b.addSheet("data");
         }},
        {"name over 31 characters", [](Workbook& b) { b.addSheet(QString(32, 'x')); }},
        {"name with a bracket", [](Workbook& b) { b.addSheet("a[1]"); }},
        {"column 16,385", [](Workbook& b) { b.addSheet("s").setCell(0, 16384, 1); }},
        {"row 1,048,577", [](Workbook& b) { b.addSheet("s").setCell(1048576, 0, "x"); }},
    };
    for (const auto& [name, fill] : cases) {
        Workbook book;
        fill(book);
        EXPECT_THROW(book.encode(), WorkbookError) << name;
    }
    Workbook fine;
    fine.addSheet("s").setCell(0, 16383, QString(32767, 'a'));
    fine.addSheet("t").setCell(0, 0, QString(32768, 'a'));
    EXPECT_NO_THROW(fine.encode()) << "a text over 32,767 characters is cut, never refused";

    WorkbookStreamWriter writer;
    EXPECT_THROW(writer.appendRow({"before a sheet"}), WorkbookError);
    writer.addSheet("s");
    EXPECT_THROW(writer.addSheet("S"), WorkbookError);
}

}  // namespace
