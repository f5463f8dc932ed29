// The key lists of the messages the local questionnaire engine publishes.
#include <gtest/gtest.h>

#include <QStringList>

#include "models/json_literal.h"
#include "models/messages/exercise_messages.h"
#include "models/messages/quiz_messages.h"
#include "models/messages/report_messages.h"
#include "models/messages/text_card_message.h"

namespace {

using framework::Json;
using models_test::j;

QStringList split(const char* keys) { return QString::fromLatin1(keys).split(u' '); }

models::QuizRadioNodeData radioInfo() {
    return models::QuizRadioNodeData::fromJson(j(
        R"({"text": "q", "nodeId": 3, "nodeType": 209, "jsonId": 1, "dimId": "A", "options": []})"));
}

TEST(EngineMessagesTest, EveryClassWritesItsKeysInOrder) {
    models::QuizRadioMessage radio;
    radio.info = radioInfo();
    models::QuizFillMessage fill;
    fill.info = models::QuizFillNodeData::fromJson(j(
        R"({"text": "f", "nodeId": 4, "nodeType": 213, "jsonId": 1, "dimId": "A", "options": []})"));
    models::PsyReportMessage psy;
    psy.info = models::PsyReportNodeData::fromJson(
        j(R"({"text": "p", "nodeId": 5, "nodeType": 469, "reportType": 2, "duration": 300})"));
    const struct {
        const char* name;
        Json encoded;
        qint64 type;
        int cmd;
        const char* keys;
    } cases[] = {
        {"text card",
         models::TextCardMessage::fromEngine("c", "id", 2, {}, "t", QStringLiteral("img")).toJson(),
         400, 11133,
         "author timestamp id sendObj type returnable nodeId chatId tplId widgetId text content "
         "options showImg img imgWidth imgHeight ttsVoice"},
        {"quiz radio", radio.toJson(), 211, radio.cmd(),
         "author id type returnable nodeId chatId tplId widgetId info cur total index label value "
         "nextAction"},
        {"quiz fill", fill.toJson(), 222, fill.cmd(),
         "author id type returnable nodeId info cur total label value nextAction"},
        {"quiz explain", models::QuizExplainMessage().toJson(), 202,
         models::QuizExplainMessage().cmd(),
         "author id type nodeId chatId tplId widgetId img dims jsonId mode options showScoreBar"},
        {"resting", models::RestingMessage().toJson(), 144, models::RestingMessage().cmd(),
         "author timestamp id sendObj type nodeId chatId tplId widgetId info"},
        {"breath", models::BreathMessage().toJson(), 129, models::BreathMessage().cmd(),
         "author timestamp id sendObj type tplId info"},
        {"arithmetic", models::ArithmeticMessage().toJson(), 221, models::ArithmeticMessage().cmd(),
         "author timestamp id sendObj type tplId info"},
        {"psychological report", psy.toJson(), 531, psy.cmd(),
         "author id type returnable nodeId tplId info marks"},
        {"redirect", models::RedirectActionMessage().toJson(), 508,
         models::RedirectActionMessage().cmd(),
         "author timestamp id sendObj type page navigateTo navigateBack"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(models_test::keysOf(c.encoded), split(c.keys));
        EXPECT_EQ(c.encoded["type"], c.type);
        EXPECT_EQ(c.cmd, QString::fromLatin1(c.name) == u"quiz radio" ? 11163 : 11133);
    }
}

TEST(EngineMessagesTest, TheEnginesTextCard) {
    framework::OptionItem next(QStringLiteral("继续"));
    next.type = QStringLiteral("trigger_next");
    const Json card = models::TextCardMessage::fromEngine("内容", "m-1", 7, {next}, "").toJson();
    EXPECT_EQ(card.dump(),
              Json::parse(R"({"author":{"nickName":"","id":-1,"imageUrl":"","sendObj":1},)"
                          R"("timestamp":null,"id":"m-1","sendObj":null,"type":400,)"
                          R"("returnable":false,"nodeId":7,"chatId":-1,"tplId":-1,"widgetId":-1,)"
                          R"("text":"","content":"内容","options":[)" +
                          next.toJson().dump() + R"(],"showImg":false,"img":")" +
                          models::TextCardMessage::defaultImage().toStdString() +
                          R"(","imgWidth":300,"imgHeight":250,"ttsVoice":0})")
                  .dump());
}

}  // namespace
