// The card runtime following a chat room's frames on the event bus, with a recording view host,
// answering the stand-in's chat node.
#include "chat/widgets/card/card_runtime.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include "chat/manager/chat_mgr.h"
#include "chat/support/chat_gateway_test.h"
#include "chat/widgets/card/card_registry.h"
#include "chat/widgets/card/card_slider_controller.h"
#include "chat/widgets/card/card_view_state_model.h"
#include "chat/widgets/card/options_card.h"
#include "chat/widgets/card/quiz_cards.h"
#include "chat/widgets/card/slider_cards.h"
#include "chat/widgets/card/speech_file_store.h"
#include "chat/widgets/controller/asr_stream_controller.h"
#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/data/sharedpref/chat_preference_helper.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/keyed_throttle.h"
#include "models/messages/quiz_messages.h"

namespace {

using framework::Json;

// Records what the runtime asks of its view; answers go to the chat manager as the view's own
// submit path does.
class RecordingHost : public chat::CardViewHost {
public:
    explicit RecordingHost(std::shared_ptr<chat::ChatMgr> mgr) : mgr(std::move(mgr)) {}

    bool isMounted() const override { return mounted; }
    QWidget* context() override { return &window; }
    int executeModeFor(const models::StartMessage&) override { return 1; }
    void safeSetState(std::function<void()> update) override {
        if (!mounted) return;
        update();
        ++rebuilds;
    }
    void resetBottomWidget(QWidget* card) override {
        delete bottom;
        bottom = card;
        ++resets;
    }
    void showAutoRefreshAndSetState() override { ++placeholders; }
    void scrollToTop() override {}
    void throttleUserAction(std::function<void()> action) override {
        framework::KeyedThrottle::run(QStringLiteral("userAction"), 500, std::move(action));
    }
    void showRefreshAndSubmitAction(QString type, QString text, QString data, qint64 nodeId,
                                    chat::CardSubmitFlags) override {
        framework::fireAndForget(mgr->userAction(type, text, data, int(nodeId)), "test submit");
    }
    void onCloseText() override { ++closedTexts; }
    void onMultiOptionConfirm(const QString&, const QList<framework::OptionItem>&) override {}
    void onPressedOption(const QString&, int, bool) override {}
    void onStreamPressedOption(const QString&, int, bool) override {}
    void dismissLoadingDialog() override { ++dismissedDialogs; }
    QScrollArea* scrollArea() override { return nullptr; }

    std::shared_ptr<chat::ChatMgr> mgr;
    QWidget window;
    QWidget* bottom = nullptr;
    bool mounted = true;
    int rebuilds = 0, resets = 0, placeholders = 0, closedTexts = 0, dismissedDialogs = 0;

    ~RecordingHost() override { delete bottom; }
};

Json frame(qint64 type, Json fields = Json::object()) {
    Json j = {{"author", {{"id", -1}, {"nickName", ""}}},
              {"id", "m-1"},
              {"chatId", 41},
              {"tplId", 9001},
              {"type", type}};
    if (type == 200 || type == 211 || type == 208) {
        j["returnable"] = false;
        j["nodeId"] = 12;
    }
    if (type == 208) j["content"] = "";
    if (type == 200) j["multiple"] = false;
    if (type == 504) {
        j["nodeId"] = 12;
        j["msgId"] = "s-1";
        j["originalLength"] = 0;
    }
    for (auto& [key, value] : fields.items()) j[key] = value;
    return j;
}

Json radio(qint64 nodeId = 12) {
    return frame(
        211, {{"returnable", true},
              {"nodeId", nodeId},
              {"info",
               {{"text", "今天心情如何？"},
                {"nodeId", nodeId},
                {"nodeType", 209},
                {"jsonId", 9001},
                {"dimId", "A"},
                {"options",
                 Json::array({{{"nodeId", nodeId}, {"text", "好"}, {"index", 1}, {"score", 2}}})}}},
              {"cur", 1},
              {"total", 5},
              {"index", Json::array()},
              {"label", "下一步"},
              {"value", ""},
              {"nextAction", 1}});
}

Json sliderInfo() {
    return {{"text", ""},    {"nodeId", 31},
            {"nodeType", 0}, {"sliderType", 0},
            {"max", 10},     {"min", 0},
            {"left", ""},    {"right", ""},
            {"step", 1},     {"key", ""},
            {"value", 5},    {"start", 0},
            {"end", 0},      {"options", Json::array()}};
}

const QString kGeneral = QStringLiteral("onSocketMsg_11");

class CardRuntimeTest : public chat_testing::ChatGatewayTest {
protected:
    void SetUp() override {
        ChatGatewayTest::SetUp();
        host = std::make_unique<RecordingHost>(mgr);
        runtime = std::make_unique<chat::CardRuntime>(chat::CardRuntime::Deps{
            &model, {.chatMgr = mgr}, &asr, &slider, host.get(), [this] { ++closes; }});
        runtime->start();
    }
    void TearDown() override {
        runtime.reset();
        host.reset();
        ChatGatewayTest::TearDown();
    }

    chat::CardViewStateModel model;
    chat::AsrStreamController asr;
    chat::CardSliderController slider;
    std::unique_ptr<RecordingHost> host;
    std::unique_ptr<chat::CardRuntime> runtime;
    int closes = 0;
};

TEST_F(CardRuntimeTest, FollowsTheGeneralTopicUntilTheRoomFrameThenOnlyItsChat) {
    publish(kGeneral, frame(11, {{"title", "先导"}, {"widgetId", 5}, {"chatId", 40}}));
    EXPECT_EQ(model.title, "先导");
    EXPECT_EQ(model.topic, kGeneral);

    publish(kGeneral, frame(11, {{"title", "演示问卷"}, {"widgetId", -1}, {"chatId", 77}}));
    EXPECT_EQ(model.title, "演示问卷");
    EXPECT_EQ(model.topic, "onSocketMsg_11_77");
    EXPECT_EQ(mgr->chatId(), 77);

    publish(kGeneral, frame(11, {{"title", "别的房间"}}));
    EXPECT_EQ(model.title, "演示问卷");
    publish(framework::EventType::buildSubMsg(77), frame(11, {{"title", "第二页"}}));
    EXPECT_EQ(model.title, "第二页");

    runtime->dispose();
    publish(framework::EventType::buildSubMsg(77), frame(11, {{"title", "太晚了"}}));
    EXPECT_EQ(model.title, "第二页");
}

TEST_F(CardRuntimeTest, CardsReplaceTheBottomAndBadFramesLeaveItInPlace) {
    const Json category = {{"nodeId", 3}, {"icon", ""}, {"key", "k"}, {"text", "类别"}};
    publish(kGeneral, frame(200, {{"options", Json::array({{{"text", "甲"}, {"type", "a"}}})},
                                  {"preCategories", Json::array({category, category})}}));
    ASSERT_NE(qobject_cast<chat::OptionsCard*>(host->bottom), nullptr);
    EXPECT_EQ(model.preCategories.size(), 2);
    EXPECT_FALSE(model.categoriesExpanded);
    QWidget* shown = host->bottom;

    // An options card without categories keeps those above it.
    publish(kGeneral, frame(200, {{"options", Json::array({{{"text", "乙"}, {"type", "b"}}})}}));
    EXPECT_EQ(model.preCategories.size(), 2);
    shown = host->bottom;

    // Each bad frame keeps the card; what ran before its failure stays.
    QSignalSpy dropped(runtime.get(), &chat::CardRuntime::frameDropped);
    const struct {
        const char* what;
        Json payload;
        qint64 loggedType;
        qsizetype categoriesAfter;
    } bad[] = {
        {"card that does not decode", frame(211, {{"preCategories", Json::array({category})}}), 211,
         1},
        {"type that is no number",
         [] {
             Json j = radio();
             j["type"] = "211";
             return j;
         }(),
         -1, 1},
        {"node id that is no number",
         [] {
             Json j = radio();
             j["nodeId"] = "12";
             return j;
         }(),
         211, 0},
    };
    for (const auto& c : bad) {
        const auto before = dropped.count();
        publish(kGeneral, c.payload);
        EXPECT_EQ(host->bottom, shown) << c.what;
        ASSERT_EQ(dropped.count(), before + 1) << c.what;
        EXPECT_EQ(dropped.last().first().toLongLong(), c.loggedType) << c.what;
        EXPECT_EQ(model.preCategories.size(), c.categoriesAfter) << c.what;
    }

    // A frame without a type changes nothing; an ignored type clears the categories.
    publish(kGeneral, frame(200, {{"options", Json::array({{{"text", "丙"}, {"type", "c"}}})},
                                  {"preCategories", Json::array({category})}}));
    ASSERT_EQ(model.preCategories.size(), 1);
    EXPECT_TRUE(model.categoriesExpanded);
    shown = host->bottom;
    Json untyped = frame(0);
    untyped.erase("type");
    publish(kGeneral, untyped);
    EXPECT_EQ(model.preCategories.size(), 1);
    publish(kGeneral, frame(201));
    EXPECT_TRUE(model.preCategories.isEmpty());
    EXPECT_EQ(host->bottom, shown);

    publish(kGeneral, radio());
    EXPECT_NE(qobject_cast<chat::QuizRadioCard*>(host->bottom), nullptr);
    EXPECT_EQ(dropped.count(), 3);
}

// A new quiz slider starts at half its span whatever the node's value; the controller's
// notification right after it is built is not its start value.
TEST_F(CardRuntimeTest, AQuizSliderStartsAtHalfItsSpan) {
    const struct {
        double min, max, value;
        const char* shown;
    } cases[] = {{0, 10, 5, "您的选择: 5"}, {0, 10, 8, "您的选择: 5"}, {2, 10, 0, "您的选择: 4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        publish(kGeneral, frame(210, {{"returnable", true},
                                      {"cur", 4},
                                      {"total", 9},
                                      {"label", "下一步"},
                                      {"nextAction", 1},
                                      {"info",
                                       {{"text", "您此刻的紧张程度（0 到 10）"},
                                        {"nodeId", 5},
                                        {"nodeType", 211},
                                        {"jsonId", 9001},
                                        {"dimId", "A"},
                                        {"max", c.max},
                                        {"min", c.min},
                                        {"left", "放松"},
                                        {"right", "紧张"},
                                        {"coe", 1},
                                        {"step", 1},
                                        {"value", c.value}}}}));
        const auto* card = qobject_cast<chat::QuizSliderCard*>(host->bottom);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(slider.value(), c.min / 2);
        QCoreApplication::processEvents();
        EXPECT_EQ(card->choiceText(), QString::fromUtf8(c.shown));
        EXPECT_EQ(card->value(), (c.max - c.min) / 2);
    }
}

TEST_F(CardRuntimeTest, FramesWithoutAUsableIdGetAFreshOne) {
    for (const Json& id : {Json(), Json("  "), Json(5)}) {
        Json text = frame(400, {{"content", "欢迎"}, {"returnable", false}});
        if (id.is_null())
            text.erase("id");
        else
            text["id"] = id;
        publish(kGeneral, text);
        ASSERT_TRUE(model.cardTextMessage);
        EXPECT_EQ(model.cardTextMessage->id.size(), 36) << id.dump();
    }
    // A text card without options shows above the bottom card and builds none.
    EXPECT_EQ(host->resets, 0);
    EXPECT_EQ(model.textCardState, 1);
}

TEST_F(CardRuntimeTest, TplIdsReadAsIntegersAndAMistypedOneDropsTheFrame) {
    QSignalSpy dropped(runtime.get(), &chat::CardRuntime::frameDropped);
    const struct {
        Json tplId;  // null: absent
        qint64 read;
    } cases[] = {{Json(), -1}, {Json(3.7), 3}, {Json(9001), 9001}, {Json(-4), -4}};
    for (const auto& c : cases) {
        Json options = frame(200, {{"options", Json::array({{{"text", "甲"}, {"type", "a"}}})}});
        if (c.tplId.is_null())
            options.erase("tplId");
        else
            options["tplId"] = c.tplId;
        publish(kGeneral, options);
        ASSERT_TRUE(model.optionsMessage);
        EXPECT_EQ(model.optionsMessage->tplId, c.read) << c.tplId.dump();
        EXPECT_EQ(model.optionsMessage->id, "m-1");
    }
    EXPECT_EQ(dropped.count(), 0);
    publish(kGeneral, frame(200, {{"tplId", "9001"}, {"options", Json::array()}}));
    EXPECT_EQ(dropped.count(), 1);
}

TEST_F(CardRuntimeTest, AnswersTakeTheirWireFormsAndQuickRepeatsAreDropped) {
    connectVerified();
    const auto slider =
        models::SliderMessage::fromJson(frame(208, {{"nodeId", 31}, {"info", sliderInfo()}}));
    auto sliderCallbacks = runtime->callbacksFor(208, slider);
    const struct {
        int first, second;
        const char* data;
    } cases[] = {{3, -1, "3"}, {0, 0, "[0, 0]"}, {3, 5, "[3, 5]"}};
    int sent = 0;
    for (const auto& c : cases) {
        framework::KeyedThrottle::reset();
        sliderCallbacks.slider(c.first, c.second);
        sliderCallbacks.slider(c.first + 1, c.second);  // within the throttle window
        ASSERT_TRUE(waitForFrame(11121, ++sent));
        const Json answer = body(framesWithCmd(11121).last());
        EXPECT_EQ(answer["type"], "trigger_next");
        EXPECT_EQ(answer["text"], std::to_string(c.first));
        EXPECT_EQ(answer["data"], c.data);
        EXPECT_EQ(answer["nodeId"], 31);
    }
    QTest::qWait(50);
    EXPECT_EQ(framesWithCmd(11121).size(), sent);

    // The markdown card's actions go out directly with node id 0.
    framework::KeyedThrottle::reset();
    const auto markdown = models::MessageBody::fromJson(frame(
        130,
        {{"content", "# 标题"}, {"returnable", false}, {"nodeId", 8}, {"options", Json::array()}}));
    runtime->callbacksFor(130, *markdown).action("link", "打开", "{}");
    ASSERT_TRUE(waitForFrame(11121, ++sent));
    EXPECT_EQ(body(framesWithCmd(11121).last())["nodeId"], 0);
}

TEST_F(CardRuntimeTest, StreamedSummaryShowsItsOptionsAndAgentRunsCollectEvents) {
    connectVerified();
    publish(kGeneral, frame(132, {{"content", "# 总结"}, {"isStart", true}, {"isStop", false}}));
    publish(kGeneral, frame(132, {{"content", "，继续"}, {"isStop", false}}));
    ASSERT_TRUE(model.summaryStream);
    EXPECT_EQ(model.summaryStream->content, "# 总结，继续");

    model.options = {framework::OptionItem(QStringLiteral("先前"))};
    publish(kGeneral, frame(132, {{"content", ""}, {"isStop", true}, {"options", Json::array()}}));
    ASSERT_NE(qobject_cast<chat::OptionsCard*>(host->bottom), nullptr);
    EXPECT_EQ(model.options.size(), 1);
    EXPECT_EQ(model.options.first().text, "先前");

    publish(kGeneral, frame(545, {{"agentType", 1}, {"processes", Json::array()}, {"id", "run"}}));
    ASSERT_EQ(mgr->messages().size(), 2);  // the run over the entering placeholder
    publish(
        kGeneral,
        frame(544, {{"agentType", 1}, {"eventType", "AgentProcessWaitingEvent"}, {"id", "run"}}));
    EXPECT_EQ(model.agentReadyById.value("run")->processes.size(), 1);

    publish(kGeneral, frame(544, {{"agentType", 1},
                                  {"eventType", "LlmResponseEvent"},
                                  {"schema", "HTP_SUMMARY"},
                                  {"id", "other"}}));
    ASSERT_TRUE(waitForFrame(11121));
    const Json next = body(framesWithCmd(11121).last());
    EXPECT_EQ(next["type"], "trigger_next");
    EXPECT_EQ(next["nodeId"], -1);
    EXPECT_TRUE(mgr->messages().isEmpty());
}

TEST_F(CardRuntimeTest, RecognisedTextIsShownOnceAndANewUtteranceStartsAfterTheStop) {
    publish(
        kGeneral,
        frame(137,
              {{"recentContent", "你好"}, {"tempContent", "你"}, {"state", 1}, {"isStop", false}}));
    EXPECT_EQ(asr.text(), model.asrMessage->content());
    // The content already ends with the temporary text; it is not added twice.
    EXPECT_FALSE(asr.text().endsWith(QStringLiteral("你你")));
    EXPECT_EQ(asr.recent(), "你好");
    const QString shown = asr.text();
    publish(
        kGeneral,
        frame(137, {{"recentContent", ""}, {"tempContent", ""}, {"state", 2}, {"isStop", true}}));
    EXPECT_EQ(asr.text(), shown);
    EXPECT_FALSE(model.asrMessage);
}

TEST_F(CardRuntimeTest, SpeechRepliesGoToThePrivateFolderWithinTheSizeLimit) {
    host->mounted = false;  // keeps the player out of it; the file is still written
    QSignalSpy dropped(runtime.get(), &chat::CardRuntime::frameDropped);
    const QByteArray sound = QByteArray("ID3 not really an mp3");
    publish(kGeneral, frame(504, {{"bytesContent", sound.toBase64().toStdString()},
                                  {"originalLength", sound.size()}}));
    ASSERT_TRUE(testing_support::waitUntil([&] { return runtime->speechFiles().size() == 1; }));
    const QString path = runtime->speechFiles().first();
    EXPECT_EQ(QFileInfo(path).absolutePath(),
              QFileInfo(chat::SpeechFileStore::directory()).absoluteFilePath());
    EXPECT_EQ(QFile::permissions(path) & 0x0077, QFileDevice::Permissions());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), sound);

    const struct {
        const char* what;
        std::string bytes;
    } refused[] = {
        {"empty", ""},
        {"bad base64", "%%%"},
        {"above 8 MiB",
         QByteArray(chat::SpeechFileStore::kMaxBytes + 16, 'a').toBase64().toStdString()},
    };
    for (const auto& c : refused) publish(kGeneral, frame(504, {{"bytesContent", c.bytes}}));
    QTest::qWait(200);
    EXPECT_EQ(runtime->speechFiles().size(), 1);
    EXPECT_EQ(QDir(chat::SpeechFileStore::directory()).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(dropped.count(), 0);

    runtime->dispose();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(CardRuntimeTest, NavigateBackClosesAndClearPutsThePlaceholderBack) {
    publish(kGeneral, frame(0, {{"page", ""}, {"navigateTo", false}, {"navigateBack", false}}));
    EXPECT_EQ(closes, 0);
    publish(kGeneral, frame(0, {{"page", ""}, {"navigateTo", false}, {"navigateBack", true}}));
    EXPECT_EQ(closes, 1);

    publish(kGeneral, frame(400, {{"content", "欢迎"}, {"returnable", false}}));
    ASSERT_TRUE(model.cardTextMessage);
    framework::Application::emit(framework::EventType::clear_msg);
    EXPECT_FALSE(model.cardTextMessage);
    EXPECT_FALSE(model.presentation);
    EXPECT_EQ(host->placeholders, 1);
}

}  // namespace
