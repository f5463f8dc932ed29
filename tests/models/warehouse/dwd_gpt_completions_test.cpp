#include "models/warehouse/dwd_gpt_completions.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "support/print_to.h"

namespace {

using framework::Json;
using models::DwdGptCompletions;

Json minimalCompletion() {
    return Json::parse(R"({"id":1,"userId":2,"jsonId":3,"flowType":39,"tableId":4,
        "tableType":25,"type":1,"good":2,"bad":0,"comment":1,"model":"m","temperature":1,
        "score":5,"status":1,"createTime":0,"updateTime":0})");
}

TEST(DwdGptCompletionsRecord, ReadsWithItsDefaultsAndRefusesMissingKeys) {
    const DwdGptCompletions c = DwdGptCompletions::fromJson(minimalCompletion());
    EXPECT_DOUBLE_EQ(c.temperature, 1.0);
    EXPECT_FALSE(c.comments.has_value()) << "absent is no list, not an empty one";
    EXPECT_FALSE(c.commentsExpanded);
    EXPECT_EQ(c.createTimeStr(), QDateTime::fromMSecsSinceEpoch(0).toString("MM-dd HH:mm"));
    EXPECT_FALSE(c.toJson().contains("commentsExpanded"));
    EXPECT_EQ(DwdGptCompletions::fromJson(c.toJson()).toJson(), c.toJson());

    for (const char* key : {"id", "model", "temperature", "updateTime"}) {
        Json j = minimalCompletion();
        j.erase(key);
        EXPECT_THROW(DwdGptCompletions::fromJson(j), framework::JsonTypeError) << key;
    }
    Json wrong = minimalCompletion();
    wrong["model"] = 3;
    EXPECT_THROW(DwdGptCompletions::fromJson(wrong), framework::JsonTypeError);
}

TEST(DwdGptCompletionsRecord, TheOutputDropsSlashesBeforeLineBreaks) {
    struct Case {
        std::optional<QString> output;
        QString shown;
    };
    const Case cases[] = {
        {QStringLiteral("第一行/\n第二行/"), QStringLiteral("第一行\n第二行/")},
        {QStringLiteral("a/\nb/c"), QStringLiteral("a\nb/c")},
        {QStringLiteral("a/b/c"), QStringLiteral("a/b/c")},
        {QString(), QString()},
        {std::nullopt, QString()},
    };
    for (const Case& c : cases) {
        DwdGptCompletions record;
        record.output = c.output;
        EXPECT_EQ(record.outputStr(), c.shown);
    }
}

}  // namespace
