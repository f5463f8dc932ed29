#include "models/charts/count_line_item.h"

#include <gtest/gtest.h>

#include "support/print_to.h"

namespace {

using models::CountLineItem;

TEST(CountLineItem, ReadsTruncatedNumbersAndWritesEveryKey) {
    const auto item = CountLineItem::fromJson(
        framework::json::parse(QStringLiteral(R"({"index":2.9,"date":"06-03","count":4})")));
    EXPECT_EQ(item, (CountLineItem{.index = 2, .date = "06-03", .count = 4}));
    EXPECT_EQ(framework::json::dump(item.toJson()), R"({"index":2,"date":"06-03","count":4})");
}

TEST(CountLineItem, EveryKeyIsRequired) {
    for (const char* text :
         {R"({"date":"06-03","count":4})", R"({"index":1,"count":4})",
          R"({"index":1,"date":"06-03","count":null})", R"({"index":1,"date":3,"count":4})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(CountLineItem::fromJson(framework::json::parse(QString::fromUtf8(text))),
                     framework::JsonTypeError);
    }
}

}  // namespace
