// The history decoder: the nine stored types by their classes, any other type kept as an
// unsupported message, integer types only, and a text card written by the engine read back.
#include "models/messages/history_message.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "models/messages/media_messages.h"
#include "models/messages/stream_messages.h"
#include "models/messages/text_card_message.h"
#include "models/messages/text_messages.h"
#include "models/messages/unsupported_message.h"
#include "support/print_to.h"

namespace {

using framework::Json;

TEST(HistoryMessageTest, StoredTypesDecodeByClassAndOthersStayUnsupported) {
    const struct {
        Json record;
        const std::type_info& type;
    } cases[] = {
        {{{"type", 100},
          {"author", {{"id", 5}}},
          {"id", "t"},
          {"content", "你好"},
          {"returnable", false}},
         typeid(models::TextMessage)},
        {{{"type", 146},
          {"author", {{"id", -1}}},
          {"id", "r"},
          {"content", "想"},
          {"isStop", false}},
         typeid(models::StreamReasonMessage)},
        {{{"type", 401}, {"author", {{"id", 5}}}, {"id", "x"}}, typeid(models::UnsupportedMessage)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.dump());
        const auto message = models::historyMessageFromJson(c.record);
        const auto& read = *message;
        EXPECT_EQ(typeid(read), c.type);
        EXPECT_EQ(message->toJson()["type"], c.record["type"]);
    }
    const auto card = models::TextCardMessage::fromEngine("内容", "c", 4, {}, "文本");
    const auto back = models::historyMessageFromJson(card.toJson());
    const auto& backRead = *back;
    EXPECT_EQ(typeid(backRead), typeid(models::CardTextMessage));
}

TEST(HistoryMessageTest, TheTypeMustBeAnInteger) {
    for (const Json& record :
         {Json{{"type", 7.0}, {"author", {{"id", 5}}}, {"id", "x"}},
          Json{{"author", {{"id", 5}}}, {"id", "x"}}, Json{{"type", "7"}, {"id", "x"}}}) {
        SCOPED_TRACE(record.dump());
        EXPECT_THROW(models::historyMessageFromJson(record), framework::JsonTypeError);
    }
    EXPECT_THROW(models::historyMessageFromJson(Json::array()), framework::JsonDecodeError);
}

}  // namespace
