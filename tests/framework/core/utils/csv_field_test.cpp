#include "framework/core/utils/csv_field.h"

#include <gtest/gtest.h>

namespace framework {
namespace {

TEST(CsvField, QuotesACellHoldingABreakAQuoteOrTheSeparatorAndNothingElse) {
    struct Case {
        const char* name;
        QString text;
        QString written;
    };
    const Case cases[] = {
        {"carriage return alone", "\r", "\"\r\""},
        {"carriage return inside", "a\rb", "\"a\rb\""},
        {"line feed", "a\nb", "\"a\nb\""},
        {"crlf", "a\r\nb", "\"a\r\nb\""},
        {"quote", "say \"hi\"", "\"say \"\"hi\"\"\""},
        {"separator", "a,b", "\"a,b\""},
        {"plain", "plain", "plain"},
        {"empty", "", ""},
        {"formula kept as it is", "=SUM(A1)", "=SUM(A1)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(csvQuoted(c.text), c.written) << c.name;
        QByteArray bytes("x");
        appendCsvQuoted(bytes, c.text.toUtf8());
        EXPECT_EQ(bytes, "x" + c.written.toUtf8()) << c.name;
    }
}

TEST(CsvField, AlwaysQuotesEveryFieldTheEmptyOneIncluded) {
    EXPECT_EQ(csvQuoted("", CsvQuoting::Always), "\"\"");
    EXPECT_EQ(csvQuoted("plain", CsvQuoting::Always), "\"plain\"");
    EXPECT_EQ(csvQuoted("say \"hi\"", CsvQuoting::Always), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(csvQuoted("a\nb", CsvQuoting::Always), "\"a\nb\"");
    for (const char* text : {"", "plain", "say \"hi\"", "\"\"", "量\"表"}) {
        QByteArray bytes;
        appendCsvQuoted(bytes, text, CsvQuoting::Always);
        EXPECT_EQ(bytes, csvQuoted(QString::fromUtf8(text), CsvQuoting::Always).toUtf8()) << text;
    }
}

}  // namespace
}  // namespace framework
