// The report export's names and its folder copy: hostile subject names and folder names, sheet
// names, links and foreign places in the copied folder, and a target inside the folder.
#include "client/features/subject/psy_report/psy_report_export.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/print_to.h"
#include "velmora/core/office/xlsx_reader.h"

namespace {

namespace psy_report = client::psy_report;

TEST(PsyReportExportTest, FileAndSheetNamesAreSafe) {
    models::UserSubject subject;
    subject.name = QStringLiteral("李四");
    const struct {
        std::optional<models::UserSubject> subject;
        std::optional<QString> number;
        const char* folder;
        const char* expected;
    } cases[] = {
        {std::nullopt, std::nullopt, "20261219120000000001",
         "-_-_7_20261219120000000001_analysis.xlsx"},
        {subject, std::nullopt, "s", "李四_无编号_7_s_analysis.xlsx"},
        {subject, QStringLiteral(""), "s", "李四_无编号_7_s_analysis.xlsx"},
        {subject, QStringLiteral("../../etc"), "s", "李四_.._.._etc_7_s_analysis.xlsx"},
        {subject, QStringLiteral("A:1*?"), "a\\b", "李四_A_1___7_a_b_analysis.xlsx"},
    };
    for (const auto& c : cases) {
        auto s = c.subject;
        if (s) s->subjectNum = c.number;
        const auto name = psy_report::workbookFileName(s, 7, QString::fromUtf8(c.folder));
        ASSERT_TRUE(name);
        EXPECT_EQ(*name, QString::fromUtf8(c.expected));
        EXPECT_FALSE(name->contains(u'/'));
    }
    const struct {
        const char* text;
        const char* sheet;
    } sheets[] = {{"20261219120000000001", "20261219120000000001"},
                  {"a[1]:b*c?d/e\\f", "a_1__b_c_d_e_f"},
                  {"'quoted'", "quoted"},
                  {"", "Sheet1"},
                  {"0123456789012345678901234567890123456789", "0123456789012345678901234567890"}};
    for (const auto& c : sheets) {
        EXPECT_EQ(psy_report::sheetName(QString::fromUtf8(c.text)), QString::fromUtf8(c.sheet));
    }
}

TEST(PsyReportExportTest, TheGridBecomesOneSheetOfTexts) {
    psy_report::PsyReportTable table;
    table.columns = {{QStringLiteral("Name"), QStringLiteral("参数")},
                     {QStringLiteral("Value0"), QStringLiteral("整体")}};
    table.rows = {{{QStringLiteral("Name"), QStringLiteral("=1+1")},
                   {QStringLiteral("Value0"), QStringLiteral("14.0000")}}};
    const auto content = velmora::XlsxReader::parse(
        psy_report::encodeReportWorkbook(table, QStringLiteral("s[1]")), QStringLiteral("a.xlsx"));
    ASSERT_EQ(content.sheets.size(), 1);
    EXPECT_EQ(content.sheets[0].name, QStringLiteral("s_1_"));
    ASSERT_EQ(content.sheets[0].rows.size(), 2);
    const auto& cell = content.sheets[0].rows[1][0];
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->value, QStringLiteral("=1+1"));
    EXPECT_EQ(cell->type, velmora::XlsxCellType::string) << "never a formula";
    EXPECT_FALSE(cell->formula);
    EXPECT_EQ(content.sheets[0].rows[1][1]->type, velmora::XlsxCellType::string);
}

TEST(PsyReportExportTest, TheCopyTakesSubfoldersLeavesLinksAndRefusesItsOwnInside) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    root.mkpath(QStringLiteral("session/sub"));
    root.mkpath(QStringLiteral("secret"));
    const auto write = [&](const QString& path, const QByteArray& bytes) {
        QFile f(root.filePath(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(QStringLiteral("session/session.json"), "[]");
    write(QStringLiteral("session/sub/raw.txt"), "1\t2\n");
    write(QStringLiteral("secret/key"), "x");
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("secret")),
                            root.filePath(QStringLiteral("session/outside"))));
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("secret/key")),
                            root.filePath(QStringLiteral("session/key.txt"))));

    psy_report::copySessionFolder(root.filePath(QStringLiteral("session")),
                                  root.filePath(QStringLiteral("out/session")));
    const QDir out(root.filePath(QStringLiteral("out/session")));
    QFile raw(out.filePath(QStringLiteral("sub/raw.txt")));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_EQ(raw.readAll(), QByteArray("1\t2\n"));
    EXPECT_TRUE(QFileInfo::exists(out.filePath(QStringLiteral("session.json"))));
    EXPECT_FALSE(QFileInfo::exists(out.filePath(QStringLiteral("outside"))));
    EXPECT_FALSE(QFileInfo::exists(out.filePath(QStringLiteral("key.txt"))));
    EXPECT_EQ(QFileInfo(out.path()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
              QFile::Permissions());

    for (const QString& inside : {QStringLiteral("session"), QStringLiteral("session/sub/x")}) {
        EXPECT_THROW(psy_report::copySessionFolder(root.filePath(QStringLiteral("session")),
                                                   root.filePath(inside)),
                     std::exception)
            << inside.toStdString();
    }
    EXPECT_THROW(psy_report::copySessionFolder(root.filePath(QStringLiteral("gone")),
                                               root.filePath(QStringLiteral("out/gone"))),
                 std::exception);
}

}  // namespace
