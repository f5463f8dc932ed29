#include "framework/core/utils/csv_reader.h"

#include <gtest/gtest.h>

#include <QList>

#include "framework/core/utils/csv_field.h"
#include "support/print_to.h"

namespace {

QList<QStringList> rowsOf(const QString& text) {
    return framework::CsvReader::readAll(text, framework::CsvReader::lineEndOf(text));
}

TEST(CsvReaderTest, ReadsRowsAsTheFileQuotesThem) {
    struct Case {
        const char* name;
        QString text;
        QList<QStringList> rows;
    };
    const Case cases[] = {
        {"empty text", "", {}},
        {"one field", "a", {{"a"}}},
        {"one field and a line end", "a\n", {{"a"}}},
        {"final line end adds no row", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
        {"no final line end", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
        {"empty line inside is one empty field", "a\n\nb", {{"a"}, {""}, {"b"}}},
        {"trailing comma is an empty field", "a,\n,", {{"a", ""}, {"", ""}}},
        {"quoted comma stays in its cell", "\"x,y\",z", {{"x,y", "z"}}},
        {"two quotes are one", "\"say \"\"hi\"\"\"", {{"say \"hi\""}}},
        {"values as written", "007,1.50,  spaced ", {{"007", "1.50", "  spaced "}}},
        {"quoted line break stays", "\"a\nb\",c\nd", {{"a\nb", "c"}, {"d"}}},
        {"crlf somewhere: a lone lf stays in its value", "h\r\nx\ny,z\r\n", {{"h"}, {"x\ny", "z"}}},
        {"lf text: a lone cr stays in its value", "a\rb\nc", {{"a\rb"}, {"c"}}},
        {"quote inside an unquoted field is kept", "ab\"c,d", {{"ab\"c", "d"}}},
        {"text after a closing quote joins the field", "\"ab\"cd,e", {{"abcd", "e"}}},
        {"an open quote runs to the end", "\"ab,c\nd", {{"ab,c\nd"}}},
        {"empty quoted field", "\"\",x", {{"", "x"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rowsOf(c.text), c.rows) << c.name;
    }
}

TEST(CsvReaderTest, ReadsBackWhatTheWriterQuoted) {
    const QStringList cells = {"plain", "a,b",    "q\"uote", "line\nfeed", "lone\rreturn",
                               "\r",    "a\r\nb", "",        "=1+1"};
    QStringList quoted;
    for (const QString& cell : cells) quoted.append(framework::csvQuoted(cell));
    for (const QString& lineEnd : {QStringLiteral("\n"), QStringLiteral("\r\n")}) {
        const QList<QStringList> rows =
            framework::CsvReader::readAll("h1,h2" + lineEnd + quoted.join(u','), lineEnd);
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0], QStringList({"h1", "h2"}));
        EXPECT_EQ(rows[1], cells);
    }
}

TEST(CsvReaderTest, SkippingARowPassesOverItsQuotedLineBreaks) {
    const QString text = "\"a\nb\",c\nnext\n";
    framework::CsvReader reader(text, u"\n");
    reader.skipRow();
    EXPECT_EQ(reader.readRow(), QStringList{"next"});
    EXPECT_TRUE(reader.atEnd());
    EXPECT_TRUE(reader.readRow().isEmpty());
}

}  // namespace
