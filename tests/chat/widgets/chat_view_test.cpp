// The chat view with the dialogue bench's settings (table type 25, mode 1) over the stand-in's
// chat node, a real history file and a real embedding store: streams that survive a reopen per
// account, the answer panels, speech replies, agent runs and the vector loader.
#include "chat/widgets/chat_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "chat/stores/embedding_store.h"
#include "chat/support/chat_gateway_test.h"
#include "chat/widgets/card/speech_file_store.h"
#include "chat/widgets/chat.h"
#include "chat/widgets/chat/chat_composer.h"
#include "chat/widgets/chat/chat_voice_input_backend.h"
#include "chat/widgets/chat_list.h"
#include "chat/widgets/panel/choice_panels.h"
#include "chat/widgets/panel/result_panels.h"
#include "framework/config/config.h"
#include "framework/data/embedding_repository.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/http/embedding_api.h"
#include "framework/data/network/network_module.h"
#include "framework/data/sqlite/embedding_provider.h"
#include "framework/data/sqlite/local_chat_history_provider.h"
#include "framework/platform/text_editing_controller.h"
#include "framework/widgets/preview.h"
#include "models/messages/agent_ready_message.h"
#include "models/messages/stream_messages.h"
#include "models/messages/text_messages.h"
#include "support/fake_audio_backends.h"
#include "support/folder_picker_double.h"
#include "support/run_task.h"
#include "support/shown_dialog.h"
#include "widgets/agent/page/page_layout_card.h"
#include "widgets/markdown/drisk_markdown.h"

namespace {

using framework::Json;
using testing_support::runTask;
using testing_support::waitUntil;

constexpr qint64 kViewChat = 5;
const QString kViewChatTopic = QStringLiteral("onSocketMsg_11_5");

Json viewRobot() { return {{"id", -1}, {"nickName", "助手"}}; }

Json viewFrame(const char* id, int type, Json extra = Json::object()) {
    Json j{
        {"author", viewRobot()}, {"id", id}, {"type", type}, {"returnable", false}, {"nodeId", 3}};
    for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
    return j;
}

class ChatViewTest : public chat_testing::ChatGatewayTest {
protected:
    void SetUp() override {
        ChatGatewayTest::SetUp();
        history = std::make_shared<framework::LocalChatHistoryProvider>(folder.path());
        runTask(history->open());
        savedBaseUrl = framework::Config::baseUrl;
        framework::Config::baseUrl = server->apiBaseUrl();
        auto dio = std::make_shared<framework::DioClient>(
            framework::NetworkModule::provideDio(preferences, appStore));
        auto provider = std::make_shared<framework::EmbeddingProvider>(folder.path());
        runTask(provider->open());
        embeddings = std::make_shared<chat::EmbeddingStore>(
            std::make_shared<framework::EmbeddingRepository>(
                std::make_shared<framework::EmbeddingApi>(dio)),
            provider);
        connectVerified();
    }
    void TearDown() override {
        framework::Config::baseUrl = savedBaseUrl;
        ChatGatewayTest::TearDown();
    }

    std::unique_ptr<chat::ChatView> open(qint64 userId) {
        chat::ChatViewSettings settings;
        settings.tableType = 25;
        settings.modeType = 1;
        settings.tplId = 77;
        chat::ChatView::Deps deps;
        deps.chatMgr = mgr;
        deps.history = history;
        deps.embeddings = embeddings;
        deps.userId = userId;
        deps.navigateBack = [this] { ++wentBack; };
        deps.voiceBackend = [] {
            return std::make_unique<chat::ChatVoiceInputBackend>(
                nullptr, std::make_unique<testing_support::FakeAudioRecorder>());
        };
        deps.recorder = [] { return std::make_unique<testing_support::FakeAudioRecorder>(); };
        deps.picker = picker;
        auto view = std::make_unique<chat::ChatView>(settings, std::move(deps));
        view->resize(1280, 800);
        view->show();
        return view;
    }
    static void send(const QString& topic, int cmd, const Json& payload) {
        framework::Application::emit(topic,
                                     QVariant::fromValue(framework::SocketData{cmd, 1, payload}));
    }
    // Joins chat 5 through the join answer on the general topic.
    void join(chat::ChatView& view) {
        send("onSocketMsg_11", 11152,
             viewFrame("t-1", 11,
                       {{"title", "对话"}, {"records", Json::array()}, {"chatId", kViewChat}}));
        ASSERT_EQ(view.chatId(), kViewChat);
        ASSERT_EQ(view.topic(), kViewChatTopic);
    }
    QList<qint64> types(const chat::ChatView& view) {
        QList<qint64> out;
        for (const auto& m : view.messages()) out << m->type;
        return out;
    }
    Json lastAction() { return body(framesWithCmd(11121).last()); }

    QTemporaryDir folder;
    std::shared_ptr<framework::LocalChatHistoryProvider> history;
    std::shared_ptr<chat::EmbeddingStore> embeddings;
    QString savedBaseUrl;
    int wentBack = 0;
    std::shared_ptr<testing_support::FolderPickerDouble> picker =
        std::make_shared<testing_support::FolderPickerDouble>();
};

TEST_F(ChatViewTest, AStreamedReplyKeepsItsReasoningAndAnswerAcrossAReopenOfThisAccountOnly) {
    auto view = open(account);
    join(*view);
    EXPECT_EQ(types(*view), QList<qint64>{103});
    send(kViewChatTopic, 11133, viewFrame("m-1", 100, {{"content", "您好"}}));
    send(kViewChatTopic, 11197, viewFrame("s-1", 146, {{"content", "想一想"}, {"isStop", false}}));
    send(kViewChatTopic, 11197, viewFrame("s-1", 146, {{"content", "，再想"}, {"isStop", true}}));
    // Carried by another command, a piece is ignored; from another chat too.
    send(kViewChatTopic, 11133, viewFrame("s-1", 132, {{"content", "丢"}, {"isStop", false}}));
    send(kViewChatTopic, 11180,
         viewFrame("s-1", 132, {{"content", "丢"}, {"isStop", false}, {"chatId", 9}}));
    send(kViewChatTopic, 11180, viewFrame("s-1", 132, {{"content", "答案"}, {"isStop", false}}));
    send(kViewChatTopic, 13125, viewFrame("s-1", 132, {{"content", "完整"}, {"isStop", true}}));
    ASSERT_TRUE(waitUntil([&] { return view->messages().size() == 3; }));
    EXPECT_EQ(types(*view), (QList<qint64>{132, 146, 100}));
    const auto answer = std::dynamic_pointer_cast<models::StreamTextMessage>(view->messages()[0]);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->content, "答案完整");
    const auto reasoning =
        std::dynamic_pointer_cast<models::StreamReasonMessage>(view->messages()[1]);
    EXPECT_EQ(reasoning->content, "想一想，再想");
    // One row per message entry in the list once the pieces' frame is shown, the typing
    // placeholder gone.
    ASSERT_TRUE(waitUntil([&] {
        const QStringList keys = view->chat()->list()->entryModel().keys();
        return keys.contains("s-1-132") && keys.contains("s-1-146");
    }));

    view.reset();
    auto reopened = open(account);
    EXPECT_EQ(types(*reopened), (QList<qint64>{132, 146, 100}));
    EXPECT_EQ(reopened->messages()[1]->id, "s-1");
    testing_support::saveShot(reopened.get(), "chat_view_reopened");
    auto stranger = open(account + 1000);
    EXPECT_EQ(types(*stranger), QList<qint64>{103});
}

// While an answer streams the list's end advances in steps; the stopped answer settles on the
// exact end.
TEST_F(ChatViewTest, AStreamingAnswerAdvancesTheListsEndInStepsUntilItStops) {
    auto view = open(account);
    join(*view);
    auto* list = view->chat()->list();
    send(kViewChatTopic, 11180, viewFrame("s-1", 132, {{"content", "答案"}, {"isStop", false}}));
    ASSERT_TRUE(waitUntil([&] { return list->growthStep() > 0; }));
    send(kViewChatTopic, 11180, viewFrame("s-1", 132, {{"content", "完整"}, {"isStop", true}}));
    ASSERT_TRUE(waitUntil([&] { return list->growthStep() == 0; }));
}

// Pieces that arrive within one frame are drawn together: the answer's row is redrawn once with
// all of them, and a view closed while a frame waits leaves nothing behind to run.
TEST_F(ChatViewTest, StreamedPiecesWithinAFrameAreDrawnOnce) {
    auto view = open(account);
    join(*view);
    send(kViewChatTopic, 11180, viewFrame("a-1", 132, {{"content", "第一段"}, {"isStop", false}}));
    chat::ChatList* list = view->chat()->list();
    const auto shown = [&]() -> QString {
        QWidget* row = list->liveWidget(QStringLiteral("a-1-132"));
        auto* markdown = row ? row->findChild<widgets::DriskMarkdown*>() : nullptr;
        return markdown ? markdown->content() : QString();
    };
    ASSERT_TRUE(waitUntil([&] { return shown() == QStringLiteral("第一段"); }));
    QSignalSpy redrawn(&list->entryModel(), &QAbstractItemModel::dataChanged);
    QString expected = QStringLiteral("第一段");
    for (int i = 0; i < 8; ++i) {
        send(kViewChatTopic, 11180,
             viewFrame("a-1", 132, {{"content", "，再一段"}, {"isStop", false}}));
        expected += QStringLiteral("，再一段");
    }
    EXPECT_TRUE(redrawn.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return shown() == expected; }));
    QTest::qWait(3 * framework::StreamFrameClock::kStreamFrameMs);
    EXPECT_EQ(redrawn.size(), 1);

    send(kViewChatTopic, 11180, viewFrame("a-1", 132, {{"content", "。"}, {"isStop", false}}));
    view.reset();
    QTest::qWait(3 * framework::StreamFrameClock::kStreamFrameMs);
}

// Every frame ends handled or dropped with its type, the ones that need nothing to wait for
// before the emit returns; an alert's frame ends only when its dialog closes.
TEST_F(ChatViewTest, EachFrameEndsHandledOrDroppedAndAnAlertsFrameWhenItsDialogCloses) {
    auto view = open(account);
    join(*view);
    QSignalSpy handled(view.get(), &chat::ChatView::frameHandled);
    QSignalSpy dropped(view.get(), &chat::ChatView::frameDropped);
    struct Case {
        const char* name;
        int cmd;
        Json frame;
        int handledType;  // -1: dropped
    };
    const Case cases[] = {
        {"piece", 11180, viewFrame("f-1", 132, {{"content", "答"}, {"isStop", false}}), 132},
        {"piece without content", 11180, viewFrame("f-1", 132, {{"isStop", false}}), -1},
        {"reasoning", 11197, viewFrame("f-2", 146, {{"content", "想"}, {"isStop", true}}), 146},
        {"text", 11133, viewFrame("f-3", 100, {{"content", "好"}}), 100},
        {"alert without options", 11133, viewFrame("f-4", 537, {{"text", "提交？"}}), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handled.clear();
        dropped.clear();
        send(kViewChatTopic, c.cmd, c.frame);
        if (c.handledType >= 0) {
            ASSERT_EQ(handled.size(), 1);
            EXPECT_EQ(handled[0][0].toInt(), c.handledType);
            EXPECT_TRUE(dropped.isEmpty());
        } else {
            ASSERT_EQ(dropped.size(), 1);
            EXPECT_EQ(dropped[0][0].toInt(), c.frame["type"].get<int>());
            EXPECT_TRUE(handled.isEmpty());
        }
    }

    handled.clear();
    dropped.clear();
    Json options = Json::array({Json{{"text", "好的"}, {"type", "answer_0"}}});
    send(kViewChatTopic, 11133,
         viewFrame("f-5", 537, {{"options", options}, {"text", "提交？"}, {"style", "row"}}));
    QDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = testing_support::shownDialog<QDialog>();
        return dialog != nullptr;
    }));
    QTest::qWait(20);
    EXPECT_TRUE(handled.isEmpty());
    dialog->reject();
    ASSERT_TRUE(waitUntil([&] { return handled.size() == 1; }));
    EXPECT_EQ(handled[0][0].toInt(), 537);
    EXPECT_TRUE(dropped.isEmpty());
}

TEST_F(ChatViewTest, AnswerPanelsSendThroughTheChatManagerAndGoAway) {
    auto view = open(account);
    join(*view);
    send(kViewChatTopic, 11133,
         viewFrame("o-1", 200,
                   {{"multiple", false},
                    {"options", Json::array({{{"text", "是"}, {"type", "yes"}},
                                             {{"text", "否"}, {"type", "no"}}})}}));
    ASSERT_TRUE(waitUntil([&] { return view->panel() != nullptr; }));
    auto buttons = view->panel()->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 2);
    buttons[1]->click();
    ASSERT_TRUE(waitForFrame(11121));
    EXPECT_EQ(lastAction()["type"], "no");
    EXPECT_EQ(lastAction()["text"], "否");
    EXPECT_EQ(QString::fromStdString(lastAction()["data"].get<std::string>()).left(1), "{");
    EXPECT_EQ(view->panel(), nullptr);
    EXPECT_EQ(view->messages().first()->author.id, account);

    send(kViewChatTopic, 11133,
         viewFrame("o-2", 200,
                   {{"multiple", true},
                    {"options", Json::array({{{"text", "头疼"}}, {{"text", "发烧"}}})}}));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<chat::MultiOptionsPanel*>(view->panel()); }));
    auto* multi = qobject_cast<chat::MultiOptionsPanel*>(view->panel());
    multi->buttons()[1]->click();
    multi->confirm();
    ASSERT_TRUE(waitForFrame(11121, 2));
    EXPECT_EQ(lastAction()["type"], "multi");
    EXPECT_EQ(lastAction()["text"], "发烧 ");

    send(kViewChatTopic, 11133,
         viewFrame(
             "r-1", 503,
             {{"records", Json::array({{{"nodeId", 1}, {"text", "体温"}, {"content", "38"}}})}}));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<chat::RecordsPanel*>(view->panel()); }));
    qobject_cast<chat::RecordsPanel*>(view->panel())->confirmButton()->click();
    ASSERT_TRUE(waitForFrame(11121, 3));
    EXPECT_EQ(lastAction()["type"], "trigger_next");
    EXPECT_EQ(view->panel(), nullptr);

    // A redirect goes back only when it says so.
    send(
        kViewChatTopic, 194,
        viewFrame("x-1", 0,
                  {{"navigateBack", false}, {"navigateTo", false}, {"page", ""}, {"content", ""}}));
    send(kViewChatTopic, 194,
         viewFrame("x-2", 0,
                   {{"navigateBack", true}, {"navigateTo", false}, {"page", ""}, {"content", ""}}));
    ASSERT_TRUE(waitUntil([&] { return wentBack == 1; }));
}

TEST_F(ChatViewTest, TheInputPanelSendsTypedTextAndAVectorLoaderSendsItsIdsInstead) {
    auto view = open(account);
    join(*view);
    send(kViewChatTopic, 11133,
         viewFrame("i-1", 203,
                   {{"info",
                     {{"text", "请描述"},
                      {"nodeId", 3},
                      {"nodeType", 201},
                      {"supports", Json::array({1, 10})}}}}));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<chat::ChatViewInputBar*>(view->panel()); }));
    testing_support::saveShot(view.get(), "chat_view_input_panel");
    auto* bar = qobject_cast<chat::ChatViewInputBar*>(view->panel());
    view->textController()->setText("  失眠多梦 ");
    runTask(bar->composer()->sendText());
    ASSERT_TRUE(waitForFrame(11121));
    EXPECT_EQ(lastAction()["type"], "text_input");
    EXPECT_EQ(lastAction()["text"], "失眠多梦");
    EXPECT_EQ(types(*view).mid(0, 2), (QList<qint64>{103, 100}));

    // Empty text is refused before anything leaves.
    runTask(view->sendTextMessage("text_input", "", QString()));
    EXPECT_EQ(count("toast"), 1);

    send(kViewChatTopic, 11182,
         viewFrame(
             "v-1", 0,
             {{"info", {{"embeddingType", 1}, {"dataId", 1}, {"topN", 2}, {"minScore", 0.1}}}}));
    ASSERT_TRUE(waitUntil([&] { return embeddings->isCached(1, 1); }));
    const auto before = view->messages().size();
    runTask(view->sendTextMessage("text_input", "失眠多梦", QString()));
    ASSERT_TRUE(waitForFrame(11121, 2));
    const Json data = framework::json::parse(
        QString::fromStdString(lastAction()["data"].get<std::string>()).toUtf8());
    ASSERT_TRUE(data.contains("ids"));
    EXPECT_EQ(data["ids"].size(), 2u);
    EXPECT_EQ(data["ids"][0], 102);
    // Only the typing placeholder came; no user message.
    EXPECT_EQ(view->messages().size(), before + 1);
}

TEST_F(ChatViewTest, SpeechRepliesAgentRunsAndRecognitionBecomeWhatTheyShow) {
    auto view = open(account);
    join(*view);
    QSignalSpy queued(view.get(), &chat::ChatView::speechQueued);
    send(kViewChatTopic, 11133,
         viewFrame("a-1", 504,
                   {{"bytesContent", QByteArray("ID3 fake").toBase64().toStdString()},
                    {"originalLength", 8},
                    {"msgId", "m"}}));
    // Written on the shared worker pool, which a loaded machine may keep busy for a while.
    ASSERT_TRUE(waitUntil([&] { return !queued.isEmpty(); }, std::chrono::seconds(30)));
    const QString path = queued.first().first().toString();
    EXPECT_TRUE(path.startsWith(chat::SpeechFileStore::directory()));

    send(kViewChatTopic, 11133, viewFrame("g-1", 545, {{"agentType", 1}}));
    send(kViewChatTopic, 11133,
         viewFrame("g-1", 544, {{"eventType", "ProgressUpdateEvent"}, {"data", Json::object()}}));
    ASSERT_TRUE(waitUntil([&] { return types(*view).contains(545); }));
    EXPECT_EQ(types(*view).count(545), 1);

    // Recognised speech grows one bubble; the stop sends it as the answer.
    send(kViewChatTopic, 11133,
         viewFrame(
             "asr", 137,
             {{"recentContent", "我"}, {"tempContent", "头"}, {"state", 1}, {"isStop", false}}));
    send(kViewChatTopic, 11133,
         viewFrame(
             "asr", 137,
             {{"recentContent", "我头疼"}, {"tempContent", ""}, {"state", 2}, {"isStop", false}}));
    send(kViewChatTopic, 11133,
         viewFrame("asr", 137,
                   {{"recentContent", ""}, {"tempContent", ""}, {"state", 2}, {"isStop", true}}));
    ASSERT_TRUE(waitForFrame(11121));
    EXPECT_EQ(lastAction()["type"], "text_input");
    EXPECT_EQ(lastAction()["text"], "我头疼");
    EXPECT_EQ(types(*view).count(137), 1);
    testing_support::saveShot(view.get(), "chat_view_speech_and_agent");
}

// A finished run's page layout in the conversation captures with the picker the view was given.
TEST_F(ChatViewTest, AFinishedRunsPageLayoutCapturesWithTheViewsPicker) {
    auto view = open(account);
    join(*view);
    send(kViewChatTopic, 11133, viewFrame("g-1", 545, {{"agentType", 1}}));
    send(kViewChatTopic, 11133,
         viewFrame("g-1", 544,
                   {{"eventType", "ObjectBoundEvent"},
                    {"schema", "PAGE_LAYOUT"},
                    {"data",
                     {{"response",
                       {{"sections",
                         Json::array({{{"components", Json::array({{{"schemaName", "TEXT"},
                                                                    {"text", "说明"}}})}}})}}}}}}));
    send(kViewChatTopic, 11133,
         viewFrame("g-1", 544,
                   {{"eventType", "GoalAchievedEvent"},
                    {"data", {{"goal", {{"name", "g"}, {"description", "完成"}}}}}}));
    widgets::PageLayoutCard* card = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (card = view->findChild<widgets::PageLayoutCard*>()) != nullptr; }));
    card->_captureAndSave();  // the picker cancels
    ASSERT_TRUE(waitUntil([&] { return !card->isCapturing(); }));
    EXPECT_EQ(picker->asked, 1);
}

}  // namespace
