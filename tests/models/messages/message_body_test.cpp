#include "models/messages/message_body.h"

#include <gtest/gtest.h>

#include "framework/core/json/json_fields.h"
#include "models/json_literal.h"
#include "models/messages/message_user.h"

namespace {

using framework::Json;
using models::MessageBody;
using models::MessageUser;
using models_test::j;

TEST(MessageUserTest, TruncatesTheIdAndWritesAbsentFieldsAsNull) {
    const MessageUser user = MessageUser::fromJson(j(R"({"id": 12.7})"));
    EXPECT_EQ(user.id, 12);
    EXPECT_FALSE(user.nickName);
    EXPECT_FALSE(user.imageUrl);
    EXPECT_FALSE(user.sendObj);
    EXPECT_EQ(user.toJson().dump(), R"({"nickName":null,"id":12,"imageUrl":null,"sendObj":null})");
}

TEST(MessageUserTest, TheFixedAuthors) {
    EXPECT_EQ(MessageUser::robot().toJson().dump(),
              R"({"nickName":"","id":-1,"imageUrl":"","sendObj":1})");
    EXPECT_EQ(MessageUser::anonymous().toJson().dump(),
              R"({"nickName":null,"id":-1,"imageUrl":null,"sendObj":null})");
    EXPECT_EQ(MessageUser::fromJson(MessageUser::robot().toJson()), MessageUser::robot());
}

TEST(MessageUserTest, RefusesAMissingIdOrTextOfAnotherKind) {
    for (const char* text : {R"({"nickName": "a"})", R"({"id": null})", R"({"id": "3"})",
                             R"({"id": 1, "nickName": 5})", R"({"id": 1, "sendObj": "1"})", "[]"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(MessageUser::fromJson(j(text)), framework::JsonTypeError);
    }
}

// A message that declares every header key, as a class of the family does.
struct HeaderOnlyMessage : MessageBody {
    HeaderOnlyMessage() : MessageBody(400) {}
    static HeaderOnlyMessage fromJson(const Json& json);
    Json toJson() const override;
};

namespace keys = models::message_keys;
constexpr auto kHeaderOnlyFields = framework::json::fields<HeaderOnlyMessage>(
    "HeaderOnlyMessage", keys::author, keys::timestamp, keys::id, keys::sendObj, keys::type,
    keys::returnable, keys::nodeId, keys::chatId, keys::tplId, keys::widgetId);

HeaderOnlyMessage HeaderOnlyMessage::fromJson(const Json& json) {
    return kHeaderOnlyFields.decode(json);
}
Json HeaderOnlyMessage::toJson() const { return kHeaderOnlyFields.encode(*this); }

TEST(MessageBodyTest, AbsentHeaderKeysTakeTheirDefaults) {
    const HeaderOnlyMessage m = HeaderOnlyMessage::fromJson(j(R"({"author": {"id": 3}, "id": "m1",
        "timestamp": 2.9, "chatId": null})"));
    EXPECT_EQ(m.type, 400);
    EXPECT_EQ(m.timestamp, 2);
    EXPECT_EQ(m.chatId, -1);
    EXPECT_EQ(m.cmd(), 11133);
    EXPECT_EQ(m.toJson().dump(),
              R"({"author":{"nickName":null,"id":3,"imageUrl":null,"sendObj":null},)"
              R"("timestamp":2,"id":"m1","sendObj":null,"type":400,"returnable":false,)"
              R"("nodeId":-1,"chatId":-1,"tplId":-1,"widgetId":-1})");
}

TEST(MessageBodyTest, RequiredHeaderKeysFailTheMessage) {
    for (const char* text :
         {R"({"id": "m1"})", R"({"author": {"id": 1}})", R"({"author": 1, "id": "m1"})",
          R"({"author": {"id": 1}, "id": "m1", "returnable": 1})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(HeaderOnlyMessage::fromJson(j(text)), framework::JsonTypeError);
    }
}

}  // namespace
