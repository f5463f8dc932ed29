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

TEST(CsvField, AlwaysQuotesEveryFieldTheEmptyOneIncluded) {
    EXPECT_EQ(csvQuoted("", CsvQuoting::Always), "\"\"");
    EXPECT_EQ(csvQuoted("plain", CsvQuoting::Always), "\"plain\"");
    EXPECT_EQ(csvQuoted("say \"hi\"", CsvQuoting::Always), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(csvQuoted("a\nb", CsvQuoting::Always), "\"a\nb\"");
}

}  // namespace
}  // namespace framework
