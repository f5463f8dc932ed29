#include "framework/core/utils/csv_field.h"

#include <gtest/gtest.h>

namespace framework {
namespace {

TEST(CsvField, LineFeedOnlyLeavesALoneCarriageReturnBare) {
    EXPECT_EQ(csvQuoted("a\rb"), "\"a\rb\"");
    EXPECT_EQ(csvQuoted("a\rb", CsvQuoting::LineFeedOnly), "a\rb");
    EXPECT_EQ(csvQuoted("a\nb", CsvQuoting::LineFeedOnly), "\"a\nb\"");
    EXPECT_EQ(csvQuoted("say \"hi\", then", CsvQuoting::LineFeedOnly), "\"say \"\"hi\"\", then\"");
    EXPECT_EQ(csvQuoted("=SUM(A1)", CsvQuoting::LineFeedOnly), "=SUM(A1)");
}

TEST(CsvField, ReadsBackWhatTheWriterQuoted) {
    const QStringList cells = {"plain", "a,b", "q\"uote", "line\nfeed", "lone\rreturn", "", "=1+1"};
    QStringList quoted;
    for (const QString& cell : cells) quoted.append(csvQuoted(cell, CsvQuoting::LineFeedOnly));
    const QString line = quoted.join(u',');
    const QList<QStringList> rows = readCsvRows(QStringLiteral("h1,h2\n") + line);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], QStringList({"h1", "h2"}));
    EXPECT_EQ(rows[1], cells);
}

TEST(CsvField, ReadsMalformedTextTolerantly) {
    struct Case {
        const char* text;
        QList<QStringList> rows;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {{"a"}}},
        {"a\n", {{"a"}}},
        {"a\n\nb", {{"a"}, {""}, {"b"}}},
        {"a\"b,c", {{"a\"b", "c"}}},
        {"\"ab\"cd,e", {{"abcd", "e"}}},
        {"\"open,\nrest", {{"open,\nrest"}}},
        {"x,", {{"x", ""}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readCsvRows(QString::fromUtf8(c.text)), c.rows) << c.text;
    }
}

}  // namespace
}  // namespace framework
