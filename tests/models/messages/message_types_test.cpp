// The family's dispatch by type: which class a frame becomes, the keys it writes back, the
// default types and the keys a class refuses to go without.
#include "models/messages/message_types.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <typeinfo>

#include "models/json_literal.h"
#include "models/messages/advanced_chat_status_message.h"
#include "models/messages/alert_dialog_message.h"
#include "models/messages/message_body.h"
#include "models/messages/status_messages.h"
#include "models/messages/stream_messages.h"
#include "models/messages/text_card_message.h"
#include "models/messages/text_messages.h"
#include "models/messages/unsupported_message.h"

namespace {

using framework::Json;
using models::MessageBody;
using models_test::j;

// A frame: the header every class may read, plus the class's own keys.
Json frame(qint64 type, const char* own) {
    Json f = j(own);
    f["author"] = j(R"({"id": 7.9, "nickName": "n"})");
    f["id"] = "m-1";
    f["timestamp"] = 1700000000000.5;
    f["sendObj"] = 2;
    f["type"] = type;
    f["returnable"] = true;
    f["nodeId"] = 31;
    f["chatId"] = 41;
    f["tplId"] = 51;
    f["widgetId"] = -1;
    return f;
}

const char* const kResource =
    R"({"id": 1, "agentId": 2, "jsonId": 3, "flowType": 4, "contentType": 5, "status": 1,
        "minutes": 5, "createTime": 6, "updateTime": 7, "text": "t", "intro": "i", "img": "g"})";

struct TypeCase {
    qint64 type;
    const std::type_info& cls;
    std::string own;
    const char* keys;
};

std::vector<TypeCase> typeCases() {
    return {
        {0, typeid(models::RedirectActionMessage),
         R"({"page": "", "navigateTo": false, "navigateBack": true})",
         "author timestamp id sendObj type page navigateTo navigateBack"},
        {100, typeid(models::TextMessage), R"({"content": "hi", "ttsVoice": 1.7})",
         "author timestamp id sendObj type returnable chatId tplId widgetId content ttsVoice"},
        {103, typeid(models::EnteringMessage), R"({"robotId": 3})",
         "author timestamp id sendObj type chatId tplId widgetId robotId text"},
        {130, typeid(models::MarkdownMessage),
         R"({"content": "# h", "options": [{"text": "继续", "type": "trigger_next"}]})",
         "author id type returnable nodeId chatId tplId widgetId header text content footer "
         "options"},
        {132, typeid(models::StreamTextMessage), R"({"content": "a", "isStop": false})",
         "author timestamp id sendObj type chatId tplId widgetId content isStop isStart parentId "
         "autoNext"},
        {136, typeid(models::ProgressTextMessage),
         R"({"msgId": 1, "status": 2, "content": "c", "progress": 40, "seconds": 3})",
         "author timestamp id sendObj type chatId msgId status content progress seconds"},
        {137, typeid(models::StreamAsrMessage),
         R"({"recentContent": "r", "tempContent": "t", "state": 1, "isStop": false})",
         "author timestamp id sendObj type chatId tplId widgetId recentContent tempContent state "
         "isStop"},
        {146, typeid(models::StreamReasonMessage), R"({"content": "a", "isStop": true})",
         "author timestamp id sendObj type chatId tplId widgetId content isStop parentId"},
        {400, typeid(models::CardTextMessage), R"({"content": "c", "multiple": true})",
         "author timestamp id sendObj type content options ttsVoice"},
        {504, typeid(models::TextToSpeechMessage),
         R"({"bytesContent": "", "originalLength": 0, "msgId": "x"})",
         "author id type chatId tplId widgetId nodeId bytesContent originalLength msgId"},
        {512, typeid(models::InquirySummaryMessage), R"({"content": "s"})",
         "author timestamp id sendObj type content"},
        {515, typeid(models::TextSelectionMessage), R"({"content": "s"})",
         "author timestamp id sendObj type chatId tplId widgetId content"},
        {543, typeid(models::RecommendsMessage),
         std::string(R"({"resources": [)") + kResource + "]}", "author id type resources"},
        {552, typeid(models::StatusChangeMessage), R"({"status": 3})",
         "author timestamp id sendObj type status"},
        {9999, typeid(models::UnsupportedMessage), "{}", "author timestamp id sendObj type"},
    };
}

TEST(MessageTypesTest, EachTypeDecodesToItsClassAndReadsBackItsOwnKeys) {
    for (const TypeCase& c : typeCases()) {
        SCOPED_TRACE(c.type);
        const std::shared_ptr<MessageBody> m = MessageBody::fromJson(frame(c.type, c.own.c_str()));
        ASSERT_TRUE(m);
        EXPECT_EQ(typeid(*m), c.cls);
        EXPECT_EQ(m->type, c.type);
        EXPECT_EQ(m->author.id, 7);
        const Json encoded = m->toJson();
        EXPECT_EQ(models_test::keysOf(encoded), QString::fromLatin1(c.keys).split(u' '));
        const std::shared_ptr<MessageBody> again =
            MessageBody::fromJson(Json::parse(encoded.dump()));
        EXPECT_EQ(typeid(*again), c.cls);
        EXPECT_EQ(again->toJson(), encoded);
        if (c.cls == typeid(models::RedirectActionMessage)) continue;
        EXPECT_EQ(m->cmd(), 11133);
    }
}

TEST(MessageTypesTest, HeaderKeysAClassDoesNotReadKeepTheirDefaults) {
    const auto card = MessageBody::fromJson(frame(400, R"({"content": "c"})"));
    EXPECT_FALSE(card->returnable);
    EXPECT_EQ(card->nodeId, -1);
    EXPECT_EQ(card->chatId, -1);
    EXPECT_EQ(card->timestamp, 1700000000000);
    const auto speech = MessageBody::fromJson(
        frame(504, R"({"bytesContent": "", "originalLength": 0, "msgId": "x"})"));
    EXPECT_FALSE(speech->timestamp);
    EXPECT_EQ(speech->nodeId, 31);
    // A stored markdown message keeps only what its encoder writes.
    const auto restored =
        MessageBody::fromJson(MessageBody::fromJson(frame(130, R"({"options": []})"))->toJson());
    EXPECT_FALSE(restored->timestamp);
    EXPECT_FALSE(restored->sendObj);
}

TEST(MessageTypesTest, ClassDefaultsApplyOnlyWhenTheTypeIsAbsent) {
    const char* header = R"({"author": {"id": 1}, "id": "m", "content": "c"})";
    const struct {
        const char* name;
        qint64 absent;
        qint64 present;
    } cases[] = {{"card text", models::CardTextMessage::fromJson(j(header)).type, 400},
                 {"text selection", models::TextSelectionMessage::fromJson(j(header)).type, 515},
                 {"inquiry summary", models::InquirySummaryMessage::fromJson(j(header)).type, 512}};
    EXPECT_EQ(cases[0].absent, 100);
    EXPECT_EQ(cases[1].absent, 507);
    EXPECT_EQ(cases[2].absent, 510);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json typed = j(header);
        typed["type"] = c.present;
        EXPECT_EQ(MessageBody::fromJson(typed)->type, c.present);
    }
    EXPECT_EQ(models::RedirectActionMessage::fromJson(
                  j(R"({"author": {"id": 1}, "id": "", "page": "", "navigateTo": false,
                        "navigateBack": true})"))
                  .type,
              508);
    EXPECT_EQ(models::StatusChangeMessage({}, {}, "s", {}, std::nullopt).type, 552);
    EXPECT_EQ(models::StatusChangeMessage({}, {}, "s", {}, 7, 2).type, 7);
    // A frame without a type is of no class.
    EXPECT_EQ(typeid(*MessageBody::fromJson(j(header))), typeid(models::UnsupportedMessage));
    EXPECT_EQ(MessageBody::fromJson(j(header))->type, 0);
}

TEST(MessageTypesTest, BadFramesThrowATypeError) {
    const struct {
        qint64 type;
        const char* own;
        const char* drop;
    } cases[] = {
        {100, R"({"content": "c"})", "returnable"},
        {100, R"({"content": null})", ""},
        {130, R"({"options": []})", "nodeId"},
        {130, R"({"options": {}})", ""},
        {130, R"({"options": [1]})", ""},
        {132, R"({"content": "c"})", ""},
        {136, R"({"msgId": 1, "status": 2, "content": "c", "progress": 40, "seconds": 3})",
         "chatId"},
        {137, R"({"recentContent": "r", "tempContent": "t", "state": "1", "isStop": false})", ""},
        {504, R"({"bytesContent": "", "originalLength": 0, "msgId": "x"})", "nodeId"},
        {543, R"({"resources": [{"id": 1}]})", ""},
        {552, R"({"status": "1"})", ""},
        {9999, "{}", "author"},
        {9999, "{}", "id"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.own + " without " + c.drop);
        Json f = frame(c.type, c.own);
        f.erase(c.drop);
        EXPECT_THROW(MessageBody::fromJson(f), framework::JsonTypeError);
    }
    for (const char* text : {"[]", "3", R"({"type": "100"})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(MessageBody::fromJson(j(text)), framework::JsonTypeError);
    }
}

TEST(MessageTypesTest, TheTypeTableNamesNoDecoderForTypesWithoutAClass) {
    for (qint64 type : {117, 511, 535, 538, 540, -1}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(models::messageDecoder(type), nullptr);
    }
    EXPECT_NE(models::messageDecoder(132), nullptr);
}

TEST(AlertDialogMessageTest, RoundTripsAndRequiresEveryKey) {
    const Json dialog = j(R"({"options": [{"text": "是", "type": "yes"}], "text": "提交？",
        "style": "row"})");
    const models::AlertDialogMessage m = models::AlertDialogMessage::fromJson(dialog);
    ASSERT_EQ(m.options.size(), 1);
    EXPECT_EQ(m.style, "row");
    EXPECT_EQ(models_test::keysOf(m.toJson()), QStringList({"options", "text", "style"}));
    EXPECT_EQ(models::AlertDialogMessage::fromJson(m.toJson()).toJson(), m.toJson());
    for (const char* key : {"options", "text", "style"}) {
        SCOPED_TRACE(key);
        Json bad = dialog;
        bad.erase(key);
        EXPECT_THROW(models::AlertDialogMessage::fromJson(bad), framework::JsonTypeError);
    }
}

TEST(AdvancedChatStatusMessageTest, AbsentKeysAreEmptyAndPresentOnesMustHaveTheirKind) {
    const auto empty = models::AdvancedChatStatusMessage::fromJson(j("{}"));
    EXPECT_TRUE(empty.statusType.isEmpty());
    EXPECT_TRUE(empty.message.isEmpty());
    EXPECT_EQ(empty.metadata, Json::object());
    const auto full = models::AdvancedChatStatusMessage::fromJson(j(
        R"({"statusType": "running", "sessionId": "s", "message": "m", "metadata": {"a": [1]}})"));
    EXPECT_EQ(full.statusType, "running");
    EXPECT_EQ(full.metadata, j(R"({"a": [1]})"));
    for (const char* text : {R"({"statusType": 1})", R"({"sessionId": 2})", R"({"message": []})",
                             R"({"metadata": [1]})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(models::AdvancedChatStatusMessage::fromJson(j(text)),
                     framework::JsonTypeError);
    }
}

}  // namespace
