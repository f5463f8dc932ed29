// The shared item records: the derived texts of a category item, comment authors and the numbers
// of an input rule.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QSet>

#include "models/json_literal.h"
#include "models/nodes/category_item_data.h"
#include "models/nodes/comment_item_data.h"
#include "models/nodes/extract_item_data.h"
#include "models/nodes/rule_input_item_data.h"
#include "models/scoring/score_dim_items_info.h"

namespace {

using framework::Json;
using framework::JsonTypeError;
using models::CategoryItemData;
using models_test::j;

CategoryItemData categoryItem(const char* label, const char* value) {
    Json json = j(R"({"nodeId": 1, "icon": "", "key": "k"})");
    if (label) json["label"] = label;
    if (value) json["value"] = j(value);
    return CategoryItemData::fromJson(json);
}

TEST(CategoryItemDataTest, ContentAndValueFirst) {
    const struct {
        const char* label;
        const char* value;  // JSON text
        const char* content;
        const char* valueFirst;
    } cases[] = {
        {"A", R"("B")", "A", "B"},
        {"08:30", R"("2")", "08:30", "08:30"},
        {"08:30:15", R"("2")", "08:30:15", "08:30:15"},
        {"8:30", R"("2")", "8:30", "2"},
        {"2024-01-01 08:30", R"("2")", "2024-01-01 08:30", "2"},
        {"A", R"("")", "A", "A"},
        {nullptr, R"("B")", "B", "B"},
        {nullptr, nullptr, "", ""},
        {"B", R"("B")", "B", "B"},
        {"", R"("B")", "B", "B"},
        {"A", "null", "A", "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label ? c.label : "-") + " / " + (c.value ? c.value : "-"));
        const CategoryItemData i = categoryItem(c.label, c.value);
        EXPECT_EQ(i.content(), QString::fromUtf8(c.content));
        EXPECT_EQ(i.valueFirst(), QString::fromUtf8(c.valueFirst));
    }
}

TEST(CategoryItemDataTest, AValueThatIsNoTextCountsAsItsText) {
    const struct {
        const char* label;
        const char* value;  // JSON text
        const char* content;
        const char* valueFirst;
    } cases[] = {
        {nullptr, "3", "3", "3"},
        {"A", "3", "A", "3"},
        {"A", "2.0", "A", "2"},
        {nullptr, "2.5", "2.5", "2.5"},
        {"3", "3", "3", "3"},
        {"A", "true", "A", "true"},
        {"A", "[]", "A", "A"},
        {"A", "[1]", "A", "[1]"},
        {"08:30", "[1]", "08:30", "08:30"},
        {nullptr, R"({"a": 1})", R"({"a":1})", R"({"a":1})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label ? c.label : "-") + " / " + c.value);
        const CategoryItemData i = categoryItem(c.label, c.value);
        EXPECT_EQ(i.content(), QString::fromUtf8(c.content));
        EXPECT_EQ(i.valueFirst(), QString::fromUtf8(c.valueFirst));
    }
    // The number itself survives a round trip.
    EXPECT_EQ(categoryItem("A", "3").toJson()["value"], 3);
}

TEST(CategoryItemDataTest, EqualityAndHashFollowTheNodeId) {
    CategoryItemData a = categoryItem("A", R"("x")");
    CategoryItemData b = categoryItem("B", R"("y")");
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_EQ((QSet<CategoryItemData>{a, b}).size(), 1);
    b.nodeId = 2;
    EXPECT_FALSE(a == b);
    EXPECT_EQ(categoryItem(nullptr, nullptr).toJson().dump(),
              R"({"nodeId":1,"icon":"","text":null,"key":"k","label":null,"value":null})");
    EXPECT_THROW(CategoryItemData::fromJson(j(R"({"nodeId": 1, "key": "k"})")), JsonTypeError);
}

TEST(CategoryItemDataTest, IsTime) {
    EXPECT_TRUE(CategoryItemData::isTime(QStringLiteral("08:30")));
    EXPECT_TRUE(CategoryItemData::isTime(QStringLiteral("08:30:00")));
    EXPECT_FALSE(CategoryItemData::isTime(QStringLiteral("8:30")));
    EXPECT_FALSE(CategoryItemData::isTime(QStringLiteral("083000")));
    EXPECT_FALSE(CategoryItemData::isTime(QStringLiteral("2024-1-1 8:30")));
    EXPECT_FALSE(CategoryItemData::isTime(std::nullopt));
}

TEST(CommentItemDataTest, TheAuthorIsOptional) {
    for (const char* author : {"", R"(, "userInfo": null)"}) {
        SCOPED_TRACE(author);
        const std::string input =
            std::string(R"({"good": 1, "bad": 0, "comment": 1, "comments": [{"id": 4,
                "userId": 8, "content": "好", "createTime": 1700000000000)") +
            author + "}]}";
        const models::CommentItemData summary = models::CommentItemData::fromJson(j(input.c_str()));
        ASSERT_EQ(summary.comments.size(), 1);
        EXPECT_FALSE(summary.comments[0].userInfo.has_value());
        EXPECT_EQ(summary.toJson().dump(),
                  R"({"good":1,"bad":0,"comment":1,"comments":[{"id":4,"userId":8,)"
                  R"("content":"好","createTime":1700000000000,"userInfo":null}]})");
    }
    EXPECT_THROW(models::CommentItemData::fromJson(j(R"({"good": 1, "bad": 0, "comment": 1})")),
                 JsonTypeError);
}

TEST(CommentItemDataTest, AnAuthorKeepsNameAndPictureOnly) {
    const models::CommentDetailItem comment = models::CommentDetailItem::fromJson(
        j(R"({"id": 4, "userId": 8, "content": "c", "createTime": 1,
              "userInfo": {"userId": 8, "nickName": "小明", "avatarUrl": "a.png",
                           "type": 1, "status": 1, "phoneNumber": "13800000000",
                           "token": "secret"}})"));
    ASSERT_TRUE(comment.userInfo.has_value());
    EXPECT_EQ(comment.userInfo->nickName, QStringLiteral("小明"));
    const Json author = comment.toJson()["userInfo"];
    EXPECT_EQ(author["avatarUrl"], "a.png");
    EXPECT_FALSE(author.dump().find("13800000000") != std::string::npos);
    EXPECT_FALSE(author.dump().find("secret") != std::string::npos);
}

TEST(RuleInputItemDataTest, MinutesStayAsGivenAndCountsTruncate) {
    const struct {
        const char* input;
        const char* encoded;
    } cases[] = {
        {R"({"tableName": "t", "maxCount": 7.5, "recentMinutes": 7.5})",
         R"({"tableName":"t","keywords":null,"maxCount":7,"recentMinutes":7.5})"},
        {R"({"tableName": "t", "keywords": "k", "maxCount": 2, "recentMinutes": 60})",
         R"({"tableName":"t","keywords":"k","maxCount":2,"recentMinutes":60})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(models::RuleInputItemData::fromJson(j(c.input)).toJson().dump(), c.encoded);
    }
    for (const char* refused : {R"({"tableName": "t", "maxCount": 1})",
                                R"({"tableName": "t", "maxCount": 1, "recentMinutes": null})",
                                R"({"tableName": "t", "maxCount": 1, "recentMinutes": "5"})",
                                R"({"maxCount": 1, "recentMinutes": 5})"}) {
        SCOPED_TRACE(refused);
        EXPECT_THROW(models::RuleInputItemData::fromJson(j(refused)), JsonTypeError);
    }
}

}  // namespace

namespace {

TEST(ScoreDimItemInfoTest, DefaultsKeyAndInputs) {
    models::ScoreDimItemInfo item = models::ScoreDimItemInfo::fromJson(
        j(R"({"prop": "p", "text": "是否失眠", "itemIndex": 3.7, "dimIndex": 1, "score": 2,
              "required": true, "inputs": null})"));
    EXPECT_EQ(item.key(), QStringLiteral("1-3"));
    EXPECT_EQ(item.toJson().dump(),
              R"({"prop":"p","text":"是否失眠","itemIndex":3,"dimIndex":1,"score":2.0,)"
              R"("required":true,"tableId":-1,"result":-1.0,"inputs":[]})");
    for (const char* input : {"a", "a", "", "b"}) item.addInput(QString::fromUtf8(input));
    EXPECT_EQ(item.inputs, (QList<QString>{QStringLiteral("a"), QStringLiteral("b")}));

    const models::ScoreDimItemsInfo dim = models::ScoreDimItemsInfo::fromJson(
        j(R"({"prop": "sleep", "dimIndex": 1, "title": "睡眠", "items": [{"prop": "p",
              "text": "t", "itemIndex": 0, "dimIndex": 1, "score": 1.5, "required": false,
              "tableId": 4, "result": 0, "inputs": ["x"]}]})"));
    EXPECT_EQ(models::ScoreDimItemsInfo::fromJson(dim.toJson()).toJson(), dim.toJson());
    EXPECT_EQ(dim.items[0].inputs, QList<QString>{QStringLiteral("x")});

    const char* const refused[] = {
        R"({"prop": "p", "text": "t", "itemIndex": 0, "dimIndex": 1, "score": 1})",
        R"({"prop": "p", "text": "t", "itemIndex": 0, "dimIndex": 1, "score": 1, "required": true,
            "inputs": [1]})",
        R"({"prop": "p", "text": "t", "itemIndex": 0, "dimIndex": 1, "score": "1",
            "required": true})",
    };
    for (const char* input : refused) {
        SCOPED_TRACE(input);
        EXPECT_THROW(models::ScoreDimItemInfo::fromJson(j(input)), JsonTypeError);
        const std::string dimension =
            std::string(R"({"prop": "s", "dimIndex": 1, "title": "t", "items": [)") + input + "]}";
        EXPECT_THROW(models::ScoreDimItemsInfo::fromJson(j(dimension.c_str())), JsonTypeError);
    }
}

}  // namespace

namespace {

TEST(ExtractItemDataTest, DateAndContentTexts) {
    EXPECT_EQ(models::ExtractItemData{}.dateTimeStr(), QStringLiteral("/"));
    const models::ExtractItemData zero{0, std::nullopt};
    EXPECT_EQ(zero.dateTimeStr(), QStringLiteral("/"));
    EXPECT_EQ(models::ExtractItemData{}.contentText(), QStringLiteral("无"));
    const qint64 noon = QDateTime(QDate(2024, 3, 5), QTime(12, 0)).toMSecsSinceEpoch();
    const models::ExtractItemData entry{noon, QStringLiteral("入睡困难")};
    EXPECT_EQ(entry.dateTimeStr(), QStringLiteral("2024-03-05"));
    EXPECT_EQ(entry.contentText(), QStringLiteral("入睡困难"));
}

}  // namespace
