// The family's dispatch by type: which class a frame becomes, the keys it writes back, the
// default types and the keys a class refuses to go without.
#include "models/messages/message_types.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <typeinfo>

#include "models/json_literal.h"
#include "models/messages/advanced_chat_status_message.h"
#include "models/messages/agent_process_message.h"
#include "models/messages/agent_ready_message.h"
#include "models/messages/agent_status_messages.h"
#include "models/messages/alert_dialog_message.h"
#include "models/messages/dataflow_messages.h"
#include "models/messages/exercise_messages.h"
#include "models/messages/media_messages.h"
#include "models/messages/message_body.h"
#include "models/messages/question_messages.h"
#include "models/messages/quiz_messages.h"
#include "models/messages/report_messages.h"
#include "models/messages/status_messages.h"
#include "models/messages/stream_messages.h"
#include "models/messages/table_info_message.h"
#include "models/messages/text_card_message.h"
#include "models/messages/text_messages.h"
#include "models/messages/unsupported_message.h"

namespace {

using framework::Json;
using models::MessageBody;
using models_test::j;

// A frame: the header every class may read, plus the class's own keys.
Json frame(qint64 type, Json f) {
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

Json frame(qint64 type, const char* own) { return frame(type, j(own)); }

const char* const kResource =
    R"({"id": 1, "agentId": 2, "jsonId": 3, "flowType": 4, "contentType": 5, "status": 1,
        "minutes": 5, "createTime": 6, "updateTime": 7, "text": "t", "intro": "i", "img": "g"})";

struct TypeCase {
    qint64 type;
    const std::type_info& cls;
    Json own;
    const char* keys;
};

// Own keys: the record under "info" as its class encodes a default one, then `rest`.
template <class Info>
Json withInfo(const char* rest = "{}") {
    Json own = j(rest);
    own["info"] = Info().toJson();
    return own;
}

Json agentChange() {
    models::AgentAssistantNodeData agent;
    agent.assistantId = "a-1";
    Json own = Json::object();
    own["leftAgent"] = agent.toJson();
    own["rightAgent"] = agent.toJson();
    return own;
}

std::vector<TypeCase> typeCases() {
    Json start = withInfo<models::StartNodeData>();
    start["flowInfo"] = nullptr;
    return {
        {0, typeid(models::RedirectActionMessage),
         j(R"({"page": "", "navigateTo": false, "navigateBack": true})"),
         "author timestamp id sendObj type page navigateTo navigateBack"},
        {100, typeid(models::TextMessage), j(R"({"content": "hi", "ttsVoice": 1.7})"),
         "author timestamp id sendObj type returnable chatId tplId widgetId content ttsVoice"},
        {103, typeid(models::EnteringMessage), j(R"({"robotId": 3})"),
         "author timestamp id sendObj type chatId tplId widgetId robotId text"},
        {130, typeid(models::MarkdownMessage),
         j(R"({"content": "# h", "options": [{"text": "继续", "type": "trigger_next"}]})"),
         "author id type returnable nodeId chatId tplId widgetId header text content footer "
         "options"},
        {132, typeid(models::StreamTextMessage), j(R"({"content": "a", "isStop": false})"),
         "author timestamp id sendObj type chatId tplId widgetId content isStop isStart parentId "
         "autoNext"},
        {136, typeid(models::ProgressTextMessage),
         j(R"({"msgId": 1, "status": 2, "content": "c", "progress": 40, "seconds": 3})"),
         "author timestamp id sendObj type chatId msgId status content progress seconds"},
        {137, typeid(models::StreamAsrMessage),
         j(R"({"recentContent": "r", "tempContent": "t", "state": 1, "isStop": false})"),
         "author timestamp id sendObj type chatId tplId widgetId recentContent tempContent state "
         "isStop"},
        {146, typeid(models::StreamReasonMessage), j(R"({"content": "a", "isStop": true})"),
         "author timestamp id sendObj type chatId tplId widgetId content isStop parentId"},
        {400, typeid(models::CardTextMessage), j(R"({"content": "c", "multiple": true})"),
         "author timestamp id sendObj type content options ttsVoice"},
        {504, typeid(models::TextToSpeechMessage),
         j(R"({"bytesContent": "", "originalLength": 0, "msgId": "x"})"),
         "author id type chatId tplId widgetId nodeId bytesContent originalLength msgId"},
        {512, typeid(models::InquirySummaryMessage), j(R"({"content": "s"})"),
         "author timestamp id sendObj type content"},
        {515, typeid(models::TextSelectionMessage), j(R"({"content": "s"})"),
         "author timestamp id sendObj type chatId tplId widgetId content"},
        {543, typeid(models::RecommendsMessage),
         j((std::string(R"({"resources": [)") + kResource + "]}").c_str()),
         "author id type resources"},
        {552, typeid(models::StatusChangeMessage), j(R"({"status": 3})"),
         "author timestamp id sendObj type status"},
        {118, typeid(models::StartMessage), start,
         "author id type chatId tplId widgetId info flowInfo"},
        {143, typeid(models::CalendarMessage), withInfo<models::CalendarNodeData>(),
         "author id type returnable nodeId info"},
        {200, typeid(models::OptionsMessage), j(R"({"multiple": true, "options": []})"),
         "author timestamp id sendObj type returnable nodeId chatId tplId widgetId value multiple "
         "options"},
        {202, typeid(models::QuizExplainMessage),
         j(R"({"dims": [], "jsonId": 1, "mode": 2, "options": [], "showScoreBar": true})"),
         "author id type nodeId chatId tplId widgetId img dims jsonId mode options showScoreBar"},
        {203, typeid(models::InputMessage), withInfo<models::InputNodeData>(),
         "author timestamp id sendObj type chatId tplId widgetId info options revert"},
        {206, typeid(models::DatepickerMessage),
         withInfo<models::DatepickerNodeData>(R"({"content": "2024-01-01"})"),
         "author id type returnable nodeId info content"},
        {208, typeid(models::SliderMessage),
         withInfo<models::SliderNodeData>(R"({"content": "3"})"),
         "author id type returnable nodeId chatId tplId widgetId info content"},
        {210, typeid(models::QuizSliderMessage),
         withInfo<models::QuizSliderNodeData>(R"({"cur": 3.7, "label": "l", "total": 5,
             "nextAction": 1})"),
         "author id type chatId tplId widgetId info cur label total nextAction"},
        {211, typeid(models::QuizRadioMessage),
         withInfo<models::QuizRadioNodeData>(
             R"({"cur": 1, "total": 5, "index": [2.5], "label": "下一步",
             "value": "", "nextAction": 1})"),
         "author id type returnable nodeId chatId tplId widgetId info cur total index label value "
         "nextAction"},
        {212, typeid(models::QuizSelectMessage),
         withInfo<models::QuizSelectNodeData>(
             R"({"cur": 1, "total": 5, "index": [], "label": "确认",
             "value": "", "nextAction": 1})"),
         "author id type returnable nodeId chatId tplId widgetId info cur value label index total "
         "nextAction"},
        {222, typeid(models::QuizFillMessage),
         withInfo<models::QuizFillNodeData>(R"({"cur": 1, "total": 5, "label": "l", "value": "v",
             "nextAction": 1})"),
         "author id type returnable nodeId info cur total label value nextAction"},
        {223, typeid(models::MatrixMessage), withInfo<models::MatrixNodeData>(),
         "author id type returnable nodeId info"},
        {224, typeid(models::CollMessage), withInfo<models::CollNodeData>(),
         "author id type returnable nodeId info"},
        {7, typeid(models::ImageMessage),
         j(R"({"name": "a.png", "size": 1024, "uri": "", "width": 300})"),
         "author timestamp id sendObj type chatId tplId widgetId name size uri width height base64 "
         "mediaType"},
        {8, typeid(models::GifMessage), j(R"({"name": "a.gif", "size": 1.5, "url": "u"})"),
         "author timestamp id sendObj type chatId tplId widgetId name size url width height base64 "
         "mediaType"},
        {129, typeid(models::BreathMessage), withInfo<models::BreathNodeData>(),
         "author timestamp id sendObj type tplId info"},
        {144, typeid(models::RestingMessage), withInfo<models::RestingNodeData>(),
         "author timestamp id sendObj type nodeId chatId tplId widgetId info"},
        {145, typeid(models::ActivityCreateMessage),
         withInfo<models::ActivityCreateNodeData>(R"({"options": []})"),
         "author id type returnable nodeId chatId tplId widgetId info text options"},
        {215, typeid(models::ActivitiesMessage),
         j(R"({"multiple": false, "text": "t", "options": []})"),
         "author id type returnable nodeId chatId tplId widgetId multiple text options"},
        {221, typeid(models::ArithmeticMessage), withInfo<models::ArithmeticNodeData>(),
         "author timestamp id sendObj type tplId info"},
        {500, typeid(models::AudioRecorderMessage), j(R"({"stream": true, "recordId": 3})"),
         "author timestamp id sendObj type stream recordId"},
        {560, typeid(models::DeviceSettingMessage), withInfo<models::DeviceSettingNodeData>(),
         "author timestamp id sendObj type tplId info"},
        {123, typeid(models::SummaryMessage),
         j(R"({"info": {"text": "t", "nodeId": 1, "nodeType": 99999}, "categories": "[]"})"),
         "author id type returnable nodeId chatId tplId widgetId info categories options"},
        {213, typeid(models::TestReportMessage),
         j(R"({"jsonId": 1, "average": 60, "img": "i", "dims": [{"score": 3, "value": 2, "result": "r", "explain": "e", "text": "t", "dimId": "A"}]})"),
         "author id type returnable nodeId chatId tplId widgetId jsonId average img dims"},
        {531, typeid(models::PsyReportMessage),
         j(R"({"info": {"text": "p", "nodeId": 5, "nodeType": 469, "reportType": 2,
             "duration": 300}, "marks": []})"),
         "author id type returnable nodeId tplId info marks"},
        {11, typeid(models::TableInfoMessage), j(R"({"title": "演示问卷", "taskId": 4.5})"),
         "author id type nodeId chatId tplId widgetId title twinId parentId groupId taskId "
         "targetId"},
        {220, typeid(models::ModelsMessage), j(R"({"model": "a", "models": ["a", "b"]})"),
         "author timestamp id sendObj type model models"},
        {314, typeid(models::GeneratePlanMessage),
         j(R"({"suiteId": 1, "sessionsCount": 2, "partsCount": 3})"),
         "author id type returnable nodeId suiteId sessionsCount partsCount"},
        {406, typeid(models::PipelineProcessMessage), j(R"({"success": 3, "fail": 2, "total": 5})"),
         "author id type nodeId success fail total"},
        {503, typeid(models::RecordsMessage),
         j(R"({"records": [{"nodeId": 1, "text": "t", "content": "c"}]})"),
         "author id type chatId tplId widgetId records"},
        {507, typeid(models::AgentStateMessage), j(R"({"status": "running"})"),
         "author timestamp id sendObj type nodeId status"},
        {508, typeid(models::AgentChangeMessage), agentChange(),
         "author timestamp id sendObj type leftAgent rightAgent"},
        {509, typeid(models::SessionRecordMessage),
         j(R"({"recordId": 1, "textId": 2, "tableName": "t", "workflowType": 3, "status": 1})"),
         "author timestamp id sendObj type recordId textId tableName workflowType status"},
        {514, typeid(models::DataflowRecordMessage),
         j(R"({"tableName": "t", "userPrompt": "u", "assistantPrompt": "a"})"),
         "author timestamp id sendObj type tableName systemPrompt userPrompt assistantPrompt"},
        {516, typeid(models::DataflowEditMessage),
         j(R"({"messages": [{"role": "user", "content": "c"}]})"),
         "author timestamp id sendObj type messages"},
        {530, typeid(models::DataVisualMessage),
         withInfo<models::DataVisualNodeData>(R"({"content": "c"})"),
         "author timestamp id type returnable nodeId info content"},
        {544, typeid(models::AgentProcessMessage),
         j(R"({"agentType": 1, "eventType": "AgentProcessWaitingEvent", "data": 3})"),
         "author timestamp id sendObj type agentType eventType response schema"},
        {545, typeid(models::AgentReadyMessage),
         j(R"({"agentType": 1, "processes": [{"eventType": "AgentProcessWaitingEvent"}]})"),
         "author timestamp id sendObj type style agentType processes goalAchieved"},
        {9999, typeid(models::UnsupportedMessage), j("{}"), "author timestamp id sendObj type"},
    };
}

TEST(MessageTypesTest, EachTypeDecodesToItsClassAndReadsBackItsOwnKeys) {
    for (const TypeCase& c : typeCases()) {
        SCOPED_TRACE(c.type);
        const std::shared_ptr<MessageBody> m = MessageBody::fromJson(frame(c.type, c.own));
        ASSERT_TRUE(m);
        const MessageBody& body = *m;
        EXPECT_EQ(typeid(body), c.cls);
        EXPECT_EQ(m->type, c.type);
        EXPECT_EQ(m->author.id, 7);
        const Json encoded = m->toJson();
        EXPECT_EQ(models_test::keysOf(encoded), QString::fromLatin1(c.keys).split(u' '));
        const std::shared_ptr<MessageBody> again =
            MessageBody::fromJson(Json::parse(encoded.dump()));
        ASSERT_TRUE(again);
        const MessageBody& decodedAgain = *again;
        EXPECT_EQ(typeid(decodedAgain), c.cls);
        EXPECT_EQ(again->toJson(), encoded);
        EXPECT_EQ(m->cmd(), c.type == 211 ? 11163 : 11133);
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

// The exercise messages' headers carry no node id their decoders read: an answer names the node
// of their info; other messages keep their own.
TEST(MessageTypesTest, AnswersToExerciseMessagesNameTheNodeOfTheirInfo) {
    for (qint64 type : {129, 221, 560}) {
        Json info = type == 129   ? withInfo<models::BreathNodeData>()
                    : type == 221 ? withInfo<models::ArithmeticNodeData>()
                                  : withInfo<models::DeviceSettingNodeData>();
        info["info"]["nodeId"] = 8;
        const auto message = MessageBody::fromJson(frame(type, info));
        EXPECT_EQ(message->nodeId, -1) << type;
        EXPECT_EQ(models::answerNodeId(*message), 8) << type;
    }
    Json resting = withInfo<models::RestingNodeData>();
    resting["info"]["nodeId"] = 8;
    EXPECT_EQ(models::answerNodeId(*MessageBody::fromJson(frame(144, resting))), 31);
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
    // The table info and the vector loader travel under their own commands.
    EXPECT_EQ(models::TableInfoMessage::fromJson(
                  j(R"({"author": {"id": 1}, "id": "m", "title": "t", "taskId": null})"))
                  .type,
              123);
    EXPECT_EQ(models::VectorLoaderMessage::fromJson(
                  j(R"({"author": {"id": 1}, "id": "m", "info": {"embeddingType": 1,
                        "dataId": 2.7, "topN": 3, "minScore": 0.5}})"))
                  .type,
              0);
    EXPECT_EQ(models::StatusChangeMessage({}, {}, "s", {}, std::nullopt).type, 552);
    EXPECT_EQ(models::StatusChangeMessage({}, {}, "s", {}, 7, 2).type, 7);
    // A frame without a type is of no class.
    const std::shared_ptr<MessageBody> untyped = MessageBody::fromJson(j(header));
    ASSERT_TRUE(untyped);
    const MessageBody& untypedBody = *untyped;
    EXPECT_EQ(typeid(untypedBody), typeid(models::UnsupportedMessage));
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
        {11, R"({"title": null})", ""},
        {220, R"({"model": "a", "models": ["a", 1]})", ""},
        {314, R"({"suiteId": 1, "sessionsCount": 2, "partsCount": 3})", "returnable"},
        {406, R"({"success": 3, "fail": 2, "total": 5})", "nodeId"},
        {507, R"({"status": 1})", ""},
        {514, R"({"tableName": "t", "assistantPrompt": "a"})", ""},
        {545, R"({"processes": []})", ""},
        {545, R"({"agentType": 1, "processes": {}})", ""},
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

TEST(QuestionMessagesTest, RequiredHeaderKeysAndDefaultsOfTheQuestions) {
    Json radio = frame(211, withInfo<models::QuizRadioNodeData>(R"({"cur": 3.7, "total": 5,
        "index": [], "label": "l", "value": "", "nextAction": 1})"));
    EXPECT_EQ(models::QuizRadioMessage::fromJson(radio).cur, 3);
    for (const char* key : {"returnable", "nodeId"}) {
        SCOPED_TRACE(key);
        Json bad = radio;
        bad.erase(key);
        EXPECT_THROW(MessageBody::fromJson(bad), framework::JsonTypeError);
    }
    radio["cur"] = "3";
    EXPECT_THROW(MessageBody::fromJson(radio), framework::JsonTypeError);

    Json slider = frame(210, withInfo<models::QuizSliderNodeData>(
                                 R"({"cur": 1, "label": "l", "total": 5, "nextAction": 1})"));
    slider.erase("returnable");
    slider.erase("nodeId");
    const auto decodedSlider = MessageBody::fromJson(slider);
    EXPECT_FALSE(decodedSlider->returnable);
    EXPECT_EQ(decodedSlider->nodeId, -1);

    // A class that writes no room ids reads back -1 for all three.
    const auto fill = MessageBody::fromJson(
        MessageBody::fromJson(frame(222, withInfo<models::QuizFillNodeData>(
                                             R"({"cur": 1, "total": 5, "label": "l",
                                                 "value": "", "nextAction": 1})")))
            ->toJson());
    EXPECT_EQ(fill->chatId, -1);
    EXPECT_EQ(fill->tplId, -1);
    EXPECT_EQ(fill->widgetId, -1);

    // Without "type" a class keeps its own number; an explicit one wins.
    Json untyped = withInfo<models::CalendarNodeData>(R"({"returnable": false, "nodeId": 2})");
    untyped["author"] = j(R"({"id": 1})");
    untyped["id"] = "c";
    EXPECT_EQ(models::CalendarMessage::fromJson(untyped).type, 143);
    untyped["type"] = 7;
    EXPECT_EQ(models::CalendarMessage::fromJson(untyped).type, 7);

    const auto explain = models::QuizExplainMessage::fromJson(
        frame(202, R"({"dims": [], "jsonId": 1, "mode": 2, "options": [], "showScoreBar": true})"));
    EXPECT_EQ(explain.img, "");
    EXPECT_FALSE(
        models::StartMessage::fromJson(frame(118, withInfo<models::StartNodeData>())).flowInfo);
}

TEST(QuestionMessagesTest, InputRequestsAndTheirSupports) {
    Json input = frame(203, withInfo<models::InputNodeData>());
    const struct {
        Json supports;
        bool voice, text;
    } cases[] = {{j("[1, 10]"), true, true}, {j("[1]"), false, true}, {nullptr, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.supports.dump());
        input["info"]["supports"] = c.supports;
        const models::InputMessage m = models::InputMessage::fromJson(input);
        EXPECT_EQ(m.voiceSupport(), c.voice);
        EXPECT_EQ(m.textSupport(), c.text);
        EXPECT_TRUE(m.revert);
        EXPECT_FALSE(m.options);
        EXPECT_TRUE(m.toJson()["options"].is_null());
    }

    Json card = frame(402, withInfo<models::InputNodeData>(R"({"max": 20.5})"));
    card["info"]["supports"] = j("[9]");
    const models::CardInputMessage withImage = models::CardInputMessage::fromJson(card);
    EXPECT_TRUE(withImage.imageSupport());
    EXPECT_FALSE(withImage.textSupport());
    EXPECT_EQ(withImage.max, 20);
    EXPECT_FALSE(withImage.toJson().contains("type"));
    EXPECT_EQ(models::CardInputMessage::fromJson(withImage.toJson()).toJson(), withImage.toJson());
    Json absent = card;
    absent.erase("info");
    Json null = card;
    null["info"] = nullptr;
    for (const Json& without : {absent, null}) {
        const models::CardInputMessage m = models::CardInputMessage::fromJson(without);
        EXPECT_FALSE(m.info);
        EXPECT_FALSE(m.imageSupport());
        EXPECT_FALSE(m.textSupport());
    }
}

TEST(MediaMessagesTest, MediaCarryNoTypeAndTheirOwnNodeId) {
    const struct {
        qint64 type;
        Json own;
        bool keepsRoom;
        const char* keys;
    } cases[] = {
        {3, withInfo<models::VideoInfoData>(R"({"mode": 1})"), true,
         "author id chatId tplId widgetId mode nodeId info"},
        {2, withInfo<models::AudioInfoData>(R"({"mode": 1})"), false, "author id mode nodeId info"},
        {12, withInfo<models::PdfInfoData>(R"({"mode": 1})"), false, "author id mode nodeId info"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const Json f = frame(c.type, c.own);
        const auto m = MessageBody::fromJson(f);
        EXPECT_EQ(m->type, 0);
        EXPECT_EQ(m->nodeId, 31);
        EXPECT_EQ(m->chatId, c.keepsRoom ? 41 : -1);
        const Json encoded = m->toJson();
        EXPECT_EQ(models_test::keysOf(encoded), QString::fromLatin1(c.keys).split(u' '));
        EXPECT_EQ(models::messageDecoder(c.type)(encoded)->toJson(), encoded);
        for (const char* key : {"nodeId", "mode"}) {
            Json bad = f;
            bad.erase(key);
            EXPECT_THROW(MessageBody::fromJson(bad), framework::JsonTypeError) << key;
        }
    }
}

TEST(MediaMessagesTest, PictureSizesKeepTheirNumberKind) {
    const auto image = models::ImageMessage::fromJson(
        frame(7, R"({"name": "a", "size": 1024, "uri": "", "width": 300})"));
    EXPECT_EQ(image.width, 300.0);
    EXPECT_EQ(image.toJson()["size"].dump(), "1024");
    const auto gif =
        models::GifMessage::fromJson(frame(8, R"({"name": "a", "size": 1.5, "url": ""})"));
    EXPECT_EQ(gif.toJson()["size"].dump(), "1.5");
    EXPECT_THROW(
        models::ImageMessage::fromJson(frame(7, R"({"name": "a", "size": "1", "uri": ""})")),
        framework::JsonTypeError);
    // Exercise messages read no node or room ids; the rest keeps both.
    const auto breath = MessageBody::fromJson(frame(129, withInfo<models::BreathNodeData>()));
    EXPECT_EQ(breath->nodeId, -1);
    EXPECT_EQ(breath->chatId, -1);
    const auto resting = MessageBody::fromJson(frame(144, withInfo<models::RestingNodeData>()));
    EXPECT_EQ(resting->nodeId, 31);
    EXPECT_EQ(resting->chatId, 41);
    EXPECT_EQ(models::ActivityCreateMessage::fromJson(
                  frame(145, withInfo<models::ActivityCreateNodeData>(R"({"options": []})")))
                  .text,
              std::nullopt);
    EXPECT_THROW(MessageBody::fromJson(frame(215, R"({"multiple": false, "options": []})")),
                 framework::JsonTypeError);
    EXPECT_THROW(MessageBody::fromJson(frame(500, R"({"recordId": 3})")), framework::JsonTypeError);
}

TEST(ReportMessagesTest, DefaultsAndRefusalsOfTheReports) {
    const Json dims = frame(
        202,
        R"({"jsonId": 1, "dims": [{"score": 3.5, "value": 2, "result": "r", "explain": "e", "text": "t", "dimId": "A"}]})");
    const auto report = models::DimsReportMessage::fromJson(dims);
    EXPECT_EQ(report.type, 202);
    EXPECT_FALSE(report.showScoreBar);
    EXPECT_FALSE(report.options);
    EXPECT_EQ(models_test::keysOf(report.toJson()),
              QStringList({"author", "id", "type", "chatId", "tplId", "widgetId", "jsonId", "dims",
                           "showScoreBar", "img", "options"}));
    EXPECT_TRUE(report.toJson()["options"].is_null());
    Json untyped = dims;
    untyped.erase("type");
    EXPECT_EQ(models::DimsReportMessage::fromJson(untyped).type, 123);

    const auto summary = models::SummaryMessage::fromJson(frame(
        123, R"({"info": {"text": "t", "nodeId": 1, "nodeType": 99999}, "categories": "[]"})"));
    EXPECT_TRUE(summary.options.isEmpty());
    EXPECT_EQ(summary.info->nodeType, 99999);
    EXPECT_EQ(summary.toJson()["options"], Json::array());

    const auto psy = MessageBody::fromJson(frame(531, R"({"info": {"text": "p", "nodeId": 5,
        "nodeType": 469, "reportType": 2, "duration": 300}, "marks": []})"));
    EXPECT_EQ(psy->tplId, 51);

    const struct {
        qint64 type;
        const char* own;
    } refused[] = {
        {123, R"({"info": {"text": "t", "nodeId": 1, "nodeType": 1}, "categories": []})"},
        {213, R"({"jsonId": 1, "average": 60, "dims": []})"},
        {213, R"({"jsonId": 1, "average": "60", "img": "i", "dims": []})"},
        {213,
         R"({"jsonId": 1, "average": 60, "img": "i", "dims": [{"value": 2, "result": "r", "explain": "e", "text": "t", "dimId": "A"}]})"},
        {202,
         R"({"jsonId": 1, "dims": [{"score": 1, "result": "r", "explain": "e", "text": "t", "dimId": "A"}]})"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.own);
        EXPECT_THROW(c.type == 202
                         ? models::DimsReportMessage::fromJson(frame(c.type, c.own)).toJson()
                         : MessageBody::fromJson(frame(c.type, c.own))->toJson(),
                     framework::JsonTypeError);
    }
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
