#include "quintarel/pages/murn_chat_page/murn_chat_page.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "client/app/composition_root.h"
#include "client/features/murn/murn_chat_page_fixture.h"
#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/stores/auth_store.h"
#include "quintarel/core/learning/skill_registry.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/data/murn_repository.h"
#include "quintarel/pages/murn_chat_page/murn_chat_app_bar.h"
#include "quintarel/pages/murn_chat_page/murn_chat_page_state.h"
#include "quintarel/pages/murn_chat_page/murn_prompt_block.h"
#include "quintarel/stores/murn_store.h"
#include "velmora/core/eventbus/event_streams.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/session/session.h"
#include "velmora/core/session/session_manager.h"
#include "velmora/core/session/session_storage.h"
#include "velmora/services/sandbox/sandbox_manager.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/chat_store.h"
#include "velmora/stores/message_store.h"
#include "velmora/stores/todo_list_store.h"
#include "velmora/support/chat_turn_fixture.h"
#include "velmora/widgets/chat_panel/chat_list_model.h"
#include "velmora/widgets/chat_panel/chat_list_view.h"
#include "velmora/widgets/chat_panel/chat_panel.h"
#include "velmora/widgets/chat_panel/chat_status_widgets.h"
#include "velmora/widgets/core/core_workspace_panel.h"
#include "velmora/widgets/input/smart_input_area.h"
#include "velmora/widgets/input/smart_input_field.h"

namespace {

using testing_support::runTask;
using testing_support::waitUntil;

using framework::Application;
using framework::Json;
using namespace velmora_testing;

class MurnChatPageFlowTest : public testing_support::MurnChatPageTest {
protected:
    quintarel::MurnChatLaunchArgs prompt(const QString& text) {
        quintarel::MurnChatLaunchArgs args;
        args.initialPrompt = text;
        args.returnRoute = QStringLiteral("/dashboard");
        return args;
    }
    // Leaves the page as its back button does and waits until it is gone.
    void leave(quintarel::MurnChatPage* page) {
        QPointer<quintarel::MurnChatPage> watched(page);
        runTask(page->state()._handleExit());
        ASSERT_TRUE(waitUntil([&] { return watched.isNull(); }));
    }
    QString activeSandboxId() const { return sandboxes()->activeSandboxId().value_or(QString()); }
    // The requests of the Murn's chat (the memory extractor asks the same model).
    QList<int> chatRequests() const {
        QList<int> indexes;
        for (int i = 0; i < server->llm().requests().size(); ++i) {
            if (systemText(i).contains(QStringLiteral("MURN WORKSPACE"))) indexes << i;
        }
        return indexes;
    }
    int llmRequests() const { return int(chatRequests().size()); }
    // The text of the system message of LLM request `index`.
    QString systemText(int index) const {
        const Json body = server->llm().requests().at(index).body();
        for (const Json& m : body["messages"]) {
            if (m.value("role", "") == "system")
                return QString::fromStdString(m.value("content", ""));
        }
        return {};
    }
    QString lastUserText(int index) const {
        QString text;
        const Json body = server->llm().requests().at(index).body();
        for (const Json& m : body["messages"]) {
            if (m.value("role", "") == "user" && m["content"].is_string()) {
                text = QString::fromStdString(m["content"].get<std::string>());
            }
        }
        return text;
    }
    // A session in the session database that no open sandbox holds, as an earlier run left it.
    static velmora::Session storedSession(qint64 userId) {
        velmora::Session stored;
        stored.id =
            QStringLiteral("stored-") + QString::number(QDateTime::currentMSecsSinceEpoch());
        stored.title = QStringLiteral("早先的会话");
        stored.createdAt = stored.updatedAt = QDateTime::currentDateTime();
        stored.userId = stored.twinId = userId;
        velmora::SessionMessage question;
        question.id = stored.id + QStringLiteral("_q");
        question.role = QStringLiteral("user");
        question.content = QStringLiteral("早先的问题");
        stored.messages << question;
        velmora::SessionStorage::instance().saveSession(stored);
        return stored;
    }
    void answer(const QString& text) { stream({contentChunk(text), finishChunk("stop")}); }
    bool idle(quintarel::MurnChatPage* page) {
        return waitUntil([&] { return !page->state().messageStore()->isTyping(); });
    }
    // The first Murn's chat, ready, in the active window (focus needs one); null on a failure.
    quintarel::MurnChatPage* openInActiveWindow() {
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get())) return nullptr;
        quintarel::MurnChatPage* page = open(firstMurnId());
        return ready(page) ? page : nullptr;
    }
};

TEST_F(MurnChatPageFlowTest, AnUnknownOrNonNumericMurnShowsTheErrorAndTouchesNoSandbox) {
    for (const QString& id : {QStringLiteral("99999"), QStringLiteral("abc")}) {
        SCOPED_TRACE(id.toStdString());
        const qsizetype before = sandboxes()->sandboxList().size();
        quintarel::MurnChatPage* page = open(id);
        ASSERT_TRUE(ready(page));
        ASSERT_TRUE(page->state().errorText());
        EXPECT_EQ(page->errorLabel()->text(), QStringLiteral("Murn 不存在：") + id);
        EXPECT_EQ(sandboxes()->sandboxList().size(), before);
    }
}

TEST_F(MurnChatPageFlowTest,
       APromptStartsAFreshSandboxWhileOpeningWithoutArgumentsReusesTheNewest) {
    const QString id = firstMurnId();
    quintarel::MurnChatPage* page = open(id);
    ASSERT_TRUE(ready(page));
    ASSERT_FALSE(page->state().errorText());
    const QString reused = activeSandboxId();
    EXPECT_EQ(sandboxes()->activeSandbox()->session->title,
              QStringLiteral("和") + page->state().murn()->name + QStringLiteral(" 对话"));
    EXPECT_EQ(llmRequests(), 0) << "nothing is sent without a prompt";
    leave(page);
    EXPECT_EQ(routes, QStringList{"/murns"});

    page = open(id);
    ASSERT_TRUE(ready(page));
    EXPECT_EQ(activeSandboxId(), reused);
    leave(page);

    QStringList fresh;
    for (int round = 0; round < 2; ++round) {
        const int before = llmRequests();
        page = open(id, prompt(QStringLiteral("  你好 ")));
        ASSERT_TRUE(ready(page));
        ASSERT_TRUE(waitUntil([&] { return llmRequests() > before; }));
        ASSERT_TRUE(idle(page));
        EXPECT_EQ(lastUserText(chatRequests().at(before)), QStringLiteral("你好"));
        int questions = 0;
        for (const auto& m : page->state().messageStore()->chatStore().messages()) {
            questions += m.role == QLatin1String("user") ? 1 : 0;
        }
        EXPECT_EQ(questions, 1) << "each opening sends its prompt once";
        EXPECT_NE(activeSandboxId(), reused);
        EXPECT_FALSE(fresh.contains(activeSandboxId()));
        fresh << activeSandboxId();
        leave(page);
    }
    EXPECT_EQ(routes.last(), QStringLiteral("/dashboard"));
}

TEST_F(MurnChatPageFlowTest, PressingBackTwiceLeavesOnce) {
    quintarel::MurnChatPage* page = open(firstMurnId(), prompt(QString()));
    ASSERT_TRUE(ready(page));
    QPointer<quintarel::MurnChatPage> watched(page);
    // Esc in the composer only ends the editing there.
    velmora::SmartInputField* field = page->workspacePanel()->inputArea()->field();
    page->window()->show();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Escape);
    waitUntil([] { return false; }, std::chrono::milliseconds(100));
    ASSERT_FALSE(watched.isNull());
    EXPECT_TRUE(routes.isEmpty());
    page->setFocus();
    QTest::keyClick(page, Qt::Key_Escape);
    if (watched) QTest::keyClick(page, Qt::Key_Left, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return watched.isNull(); }));
    waitUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(routes, QStringList{"/dashboard"});
}

TEST_F(MurnChatPageFlowTest, TheComposerTakesTheCaretWhenTheChatOpens) {
    quintarel::MurnChatPage* page = openInActiveWindow();
    ASSERT_NE(page, nullptr);
    velmora::SmartInputField* field = page->workspacePanel()->inputArea()->field();
    ASSERT_TRUE(waitUntil([&] { return field->hasFocus(); })) << "typing would go nowhere";
}

TEST_F(MurnChatPageFlowTest, AfterANewSessionTheCaretWaitsInTheNewComposer) {
    quintarel::MurnChatPage* page = openInActiveWindow();
    ASSERT_NE(page, nullptr);
    const QPointer<velmora::SmartInputArea> before = page->workspacePanel()->inputArea();
    ASSERT_TRUE(waitUntil([&] { return before->field()->hasFocus(); }));
    // A click on the tile, as a mouse gives it.
    QTest::mouseClick(page->appBar()->newSessionTile(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        velmora::SmartInputArea* now = page->workspacePanel()->inputArea();
        return now && now != before.data();
    }));
    velmora::SmartInputField* field = page->workspacePanel()->inputArea()->field();
    EXPECT_TRUE(waitUntil([&] { return field->hasFocus(); })) << "typing would go nowhere";
}

// A click on the file-browser tile shows or hides the browser around the chat; the caret stays in
// the composer, and Escape there does not leave the page.
TEST_F(MurnChatPageFlowTest, ClickingTheFileBrowserTileLeavesTheCaretInTheComposer) {
    quintarel::MurnChatPage* page = openInActiveWindow();
    ASSERT_NE(page, nullptr);
    velmora::SmartInputField* field = page->workspacePanel()->inputArea()->field();
    ASSERT_TRUE(waitUntil([&] { return field->hasFocus(); }));
    const bool shown = page->state().fileBrowserShown();
    for (bool expected : {!shown, shown}) {
        SCOPED_TRACE(expected);
        QTest::mouseClick(page->appBar()->fileBrowserTile(), Qt::LeftButton);
        ASSERT_EQ(page->state().fileBrowserShown(), expected);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), field) << "typing would go nowhere";
    }
    QPointer<quintarel::MurnChatPage> watched(page);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    waitUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_FALSE(watched.isNull());
    EXPECT_TRUE(routes.isEmpty());
}

// A rename saved while the chat is open (the settings dialog saves through the store) reaches the
// app bar's title; a change to another Murn leaves it alone.
TEST_F(MurnChatPageFlowTest, TheTitleFollowsARenameOfItsMurn) {
    quintarel::MurnChatPage* page = open(firstMurnId());
    ASSERT_TRUE(ready(page));
    const models::MurnProfile murn = *page->state().murn();
    ASSERT_TRUE(page->appBar()->titleText().startsWith(murn.name));
    for (const models::MurnProfile& other : murns()->murns()) {
        if (other.id == murn.id) continue;
        models::MurnProfile renamed = other;
        renamed.name = QStringLiteral("别的助理");
        murns()->upsertMurnProfile(renamed);
    }
    EXPECT_TRUE(page->appBar()->titleText().startsWith(murn.name));
    models::MurnProfile renamed = murn;
    renamed.name = QStringLiteral("随访助理");
    murns()->upsertMurnProfile(renamed);
    EXPECT_TRUE(waitUntil([&] {
        return page->appBar()->titleText().startsWith(QStringLiteral("随访助理"));
    })) << page->appBar()->titleText().toStdString();
    EXPECT_EQ(page->state().murn()->name, QStringLiteral("随访助理"));
}

TEST_F(MurnChatPageFlowTest, TheModelReadsTheMurnsBlockAndTheSavedSessionCarriesItsKeys) {
    answer(QStringLiteral("您好"));
    quintarel::MurnChatPage* page = open(firstMurnId(), prompt(QStringLiteral("你好")));
    ASSERT_TRUE(ready(page));
    ASSERT_TRUE(waitUntil([&] { return llmRequests() == 1; }));
    ASSERT_TRUE(idle(page));
    const models::MurnProfile murn = *page->state().murn();
    const QStringList expected = quintarel::murnPromptBaseBlock(murn).split(u'\n');
    const QString system = systemText(chatRequests().at(0));
    const QStringList lines = system.split(u'\n');
    const qsizetype start = lines.indexOf(expected.first());
    ASSERT_GE(start, 0) << system.toStdString();
    for (qsizetype i = 0; i + 1 < expected.size(); ++i) {
        ASSERT_LT(start + i, lines.size());
        EXPECT_EQ(lines[start + i], expected[i]) << "line " << i;
    }
    EXPECT_EQ(lines[start + 18],
              QStringLiteral("- 域：") +
                  (murn.domains.isEmpty() ? QStringLiteral("通用") : murn.domains.join(u", ")));

    const QString sessionId = sandboxes()->activeSandbox()->session->id;
    server->http().clearRequests();
    leave(page);
    const auto saves = server->requestsTo(QStringLiteral("/user/saveUserSession"));
    ASSERT_FALSE(saves.isEmpty());
    const Json body = saves.last().body;
    EXPECT_EQ(body.value("uuid", ""), sessionId.toStdString());
    EXPECT_EQ(body.value("tableType", 0), 43);
    EXPECT_EQ(body.value("keyId", 0), murn.id);
    const Json detail = Json::parse(body.value("detail", "{}"));
    EXPECT_EQ(detail.value("bizType", ""), "murn");
    EXPECT_EQ(detail.value("murnId", ""), QString::number(murn.id).toStdString());
    EXPECT_EQ(detail.value("deviceId", ""),
              (QStringLiteral("windows:") + QSysInfo::machineHostName()).toStdString());
    EXPECT_FALSE(detail.contains("hostContext")) << "an empty host context adds nothing";
}

// The Murn's skills reach the model, and a skill added while the chat is open arrives with the
// namespace reload that follows a hub install.
TEST_F(MurnChatPageFlowTest, TheModelReadsTheMurnsSkillIndexAndAReloadRefreshesIt) {
    const auto registry = Application::getIt().get<quintarel::SkillRegistry>();
    const QString id = firstMurnId();
    QString dir;
    for (const models::MurnProfile& murn : murns()->murns()) {
        if (QString::number(murn.id) == id) dir = murn.dir;
    }
    ASSERT_FALSE(dir.isEmpty());
    const auto skill = [](const QString& name) {
        quintarel::SkillEntry entry;
        entry.name = name;
        entry.description = QStringLiteral("整理访谈记录");
        entry.content = QStringLiteral("1. 读取记录");
        entry.createdBy = QStringLiteral("user");
        entry.createdAt = QDateTime::currentDateTime();
        return entry;
    };
    runTask(registry->create(id, dir, skill(QStringLiteral("visit-notes"))));
    answer(QStringLiteral("您好"));
    quintarel::MurnChatPage* page = open(id, prompt(QStringLiteral("你有哪些技能")));
    ASSERT_TRUE(ready(page));
    ASSERT_TRUE(waitUntil([&] { return llmRequests() == 1; }));
    ASSERT_TRUE(idle(page));
    const QString system = systemText(chatRequests().at(0));
    EXPECT_TRUE(system.contains(QStringLiteral("## 可用技能"))) << system.toStdString();
    EXPECT_TRUE(system.contains(QStringLiteral("| visit-notes |")));

    runTask(registry->create(id, dir, skill(QStringLiteral("second-skill"))));
    const auto store = page->state().agentExecutionStore();
    EXPECT_FALSE(store->systemPromptExtension().contains(QStringLiteral("second-skill")));
    runTask(Application::getIt().get<velmora::ResourceRegistry>()->reloadMurnNamespace(
        *client::CompositionRoot::currentAccountId(), dir));
    ASSERT_TRUE(waitUntil([&] {
        return store->systemPromptExtension().contains(QStringLiteral("| second-skill |"));
    }));
    EXPECT_TRUE(store->systemPromptExtension().contains(QStringLiteral("| visit-notes |")));
}

TEST_F(MurnChatPageFlowTest, RemoteCommandsActOnTheirMurnAndNeverSupersedeARunningTurn) {
    quintarel::MurnChatPage* page = open(firstMurnId());
    ASSERT_TRUE(ready(page));
    const QString id = firstMurnId();
    const auto send = [](const QString& event, QVariantMap argument) {
        Application::emit(event, argument);
    };
    send(framework::EventType::murnRemoteSendPrompt,
         {{"murnId", id + "0"}, {"payload", QVariantMap{{"prompt", "别的助理"}}}});
    // A slow answer keeps the turn running while the next commands arrive.
    QList<QByteArray> slow;
    for (int i = 0; i < 6; ++i) slow << QByteArray::fromStdString(contentChunk("好").dump());
    slow << QByteArray::fromStdString(finishChunk("stop").dump());
    server->llm().script(QStringLiteral("/llm/aliyun"),
                         devserver::LlmReply::events(slow, true, 300));
    send(framework::EventType::murnRemoteSendPrompt,
         {{"opId", "op1"}, {"payload", QVariantMap{{"text", " 远程问题 "}}}});
    ASSERT_TRUE(waitUntil([&] { return llmRequests() == 1; }));
    EXPECT_EQ(lastUserText(chatRequests().at(0)), QStringLiteral("远程问题"));
    ASSERT_TRUE(page->state().messageStore()->isTyping());
    send(framework::EventType::murnRemoteRunAgent,
         {{"murnId", id}, {"payload", QVariantMap{{"prompt", "打断"}}}});
    send(framework::EventType::murnRemoteSendPrompt,
         {{"payload", QVariantMap{{"prompt", "打断"}}}});
    send(framework::EventType::murnRemoteStopRun, {{"murnId", id}});
    ASSERT_TRUE(idle(page));
    waitUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(llmRequests(), 1) << "commands during the turn were refused";

    // An agent the picker does not offer is not selected; the prompt is still sent.
    const auto agents = page->state().agentExecutionStore();
    const QString selected = agents->selectedBuiltinAgent()->id;
    answer(QStringLiteral("好的"));
    send(framework::EventType::murnRemoteRunAgent,
         {{"payload", QVariantMap{{"agentId", "no-such-agent"}, {"prompt", "再问一次"}}}});
    ASSERT_TRUE(waitUntil([&] { return llmRequests() == 2; }));
    EXPECT_EQ(lastUserText(chatRequests().at(1)), QStringLiteral("再问一次"));
    EXPECT_EQ(agents->selectedBuiltinAgent()->id, selected);
    ASSERT_TRUE(idle(page));
}

TEST_F(MurnChatPageFlowTest, RestoringLeavesTheOldSandboxsSessionAlone) {
    answer(QStringLiteral("第一段回答"));
    quintarel::MurnChatPage* page = open(firstMurnId(), prompt(QStringLiteral("第一段")));
    ASSERT_TRUE(ready(page));
    ASSERT_TRUE(waitUntil([&] { return llmRequests() == 1; }));
    ASSERT_TRUE(idle(page));
    const velmora::Sandbox old = *sandboxes()->activeSandbox();
    const QString oldSessionId = old.session->id;

    // A stored session no open sandbox holds, as an earlier run left it.
    const velmora::Session stored = storedSession(page->state().userId());

    runTask(page->state()._restoreSessionByUuid(stored.id));
    ASSERT_NE(activeSandboxId(), old.sandboxId);
    EXPECT_EQ(sandboxes()->activeSandbox()->session->id, stored.id);
    EXPECT_EQ(page->state().sessionManager()->currentSession()->id, stored.id);
    EXPECT_EQ(old.sessionManager()->currentSession()->id, oldSessionId);

    // The old chat saved as the chat panel saves before a switch: into its own session.
    velmora::Session current = *old.sessionManager()->currentSession();
    old.messageStore()->saveToSession(current, *old.sessionManager());
    const auto reread = velmora::SessionStorage::instance().loadSession(stored.id);
    ASSERT_TRUE(reread);
    ASSERT_EQ(reread->messages.size(), 1);
    EXPECT_EQ(reread->messages.first().content, QStringLiteral("早先的问题"));
}

TEST_F(MurnChatPageFlowTest, RestoreLatestOpensTheNewestServerSessionInASandboxMadeFromIt) {
    quintarel::MurnChatLaunchArgs args;
    args.restoreLatestSession = true;
    args.returnRoute = QStringLiteral("/dashboard");
    quintarel::MurnChatPage* page = open(firstMurnId(), args);
    ASSERT_TRUE(ready(page));
    ASSERT_FALSE(page->state().errorText()) << page->state().errorText()->toStdString();
    // The stand-in's newest session of the account is known only to the server.
    EXPECT_EQ(sandboxes()->activeSandbox()->session->id, QStringLiteral("c1f0a7"));
    const auto& messages = page->state().messageStore()->chatStore().messages();
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.first().content, QStringLiteral("请帮我梳理入组与排除标准，并估算样本量。"));
    EXPECT_EQ(llmRequests(), 0);
}

TEST_F(MurnChatPageFlowTest, AFullTurnShowsTheQuestionOneToolGroupTheTodoCardAndTheAnswer) {
    window->resize(1280, 800);
    window->show();
    quintarel::MurnChatPage* page = open(firstMurnId());
    ASSERT_TRUE(ready(page));
    QFile notes(page->state().workspaceFolder() + QStringLiteral("/notes.md"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("# 随访笔记\n血压 135/85\n");
    notes.close();
    stream({contentChunk("我先看看笔记，再记下待办。"), callStartChunk(0, "call_todo", "todowrite"),
            callArgumentsChunk(0, R"({"action":"add","content":"复查血压"})"),
            callStartChunk(1, "call_read", "read_file"),
            callArgumentsChunk(1, R"({"filePath":"workspace://notes.md"})"),
            finishChunk("tool_calls")});
    stream({contentChunk("## 结论\n\n| 项目 | 数值 |\n| --- | --- |\n| 血压 | 135/85 |\n\n"
                         "建议两周后复查。"),
            usageChunk(320, 24), finishChunk("stop")});
    velmora::SmartInputArea* composer = page->workspacePanel()->inputArea();
    ASSERT_NE(composer, nullptr);
    runTask(page->workspacePanel()->send(QStringLiteral("帮我整理随访笔记")));
    ASSERT_TRUE(waitUntil([&] { return llmRequests() == 2; }, std::chrono::seconds(20)));
    ASSERT_TRUE(idle(page));

    velmora::ChatPanel* panel = page->workspacePanel()->chatPanel();
    QScrollBar* bar = panel->listView()->verticalScrollBar();
    // The stand-in can answer within one frame of the list, so the list is waited for too.
    ASSERT_TRUE(waitUntil([&] {
        return panel->listView()->rowCount() == 5 &&
               !panel->listView()->follower().isScrollPending() &&
               !panel->listView()->follower().isAnimating() && bar->value() == bar->maximum() &&
               !panel->typingIndicator()->isVisible();
    }));
    const auto& items = panel->listView()->listModel().items();
    const auto& messages = page->state().messageStore()->chatStore().messages();
    QStringList keys;
    for (const auto& item : items) keys << item.key;
    ASSERT_EQ(keys.size(), 5) << keys.join(' ').toStdString();
    EXPECT_EQ(keys[0], messages.first().id);
    EXPECT_EQ(messages.first().content, QStringLiteral("帮我整理随访笔记"));
    // The sentence streamed before the calls stays above them.
    EXPECT_EQ(page->state().messageStore()->chatStore()._findMessage(keys[1])->content,
              QStringLiteral("我先看看笔记，再记下待办。"));
    // The group is keyed by its first message.
    EXPECT_EQ(keys[2], QStringLiteral("tool_group_") + items[2].messageIds.first());
    EXPECT_EQ(items[2].messageIds.size(), 1) << "the read_file step; the todo step is the card";
    EXPECT_EQ(keys[3], velmora::ChatListModel::kTodoKey);
    EXPECT_EQ(keys[4], messages.last().id);
    EXPECT_EQ(messages.last().role, QStringLiteral("assistant"));
    EXPECT_TRUE(panel->isFollowing());
    EXPECT_FALSE(sandboxes()->activeSandbox()->todoListStore()->items().isEmpty());

    const QString pictures =
        QCoreApplication::applicationDirPath() + QStringLiteral("/test-output");
    QDir().mkpath(pictures);
    EXPECT_TRUE(
        window->grab().toImage().save(pictures + QStringLiteral("/murn_chat_full_turn.png")));
}

void writeAgent(const QString& folder, const QString& id, const QString& prompt) {
    QDir().mkpath(folder);
    QFile file(folder + u'/' + id + QStringLiteral(".md"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("---\nname: " + id.toUtf8() + "\ndescription: d\n---\n" + prompt.toUtf8());
}

bool holds(const velmora::AgentExecutionStore& store, const QString& id) {
    bool listed = false;
    for (const velmora::VelmicAgent& agent : store.agents()) listed = listed || agent.id == id;
    return listed && store.agentRegistry()->getAgent(id).has_value();
}

TEST_F(MurnChatPageFlowTest, TheMurnsAgentsJoinWithoutReplacingBuiltInsAndLeaveWhenRemoved) {
    quintarel::MurnChatPage* page = open(firstMurnId());
    ASSERT_TRUE(ready(page));
    const auto registry = Application::getIt().get<velmora::ResourceRegistry>();
    const QString account = *client::CompositionRoot::currentAccountId();
    const QString dir = page->state().murn()->dir;
    const QString agents =
        page->state().directoryService()->murnDir(dir) + QStringLiteral("/agents");
    writeAgent(agents, QStringLiteral("lab"), QStringLiteral("Lab prompt"));
    writeAgent(agents, QStringLiteral("general"), QStringLiteral("Hijacked"));
    const auto store = page->state().agentExecutionStore();
    const QString builtInPrompt =
        store->agentRegistry()->getAgent(QStringLiteral("general"))->systemPrompt;
    runTask(registry->reloadMurnNamespace(account, dir));
    ASSERT_TRUE(waitUntil([&] { return holds(*store, QStringLiteral("lab")); }));
    EXPECT_EQ(store->agentRegistry()->getAgent(QStringLiteral("general"))->systemPrompt,
              builtInPrompt);
    EXPECT_EQ(page->state().loadedMurnAgentIds(), QSet<QString>{QStringLiteral("lab")});

    QFile::remove(agents + QStringLiteral("/lab.md"));
    writeAgent(agents, QStringLiteral("lab2"), QStringLiteral("Second"));
    runTask(registry->reloadMurnNamespace(account, dir));
    ASSERT_TRUE(waitUntil([&] { return holds(*store, QStringLiteral("lab2")); }));
    EXPECT_FALSE(store->agentRegistry()->getAgent(QStringLiteral("lab")));
    for (const velmora::VelmicAgent& agent : store->agents())
        EXPECT_NE(agent.id, QStringLiteral("lab"));
}

TEST_F(MurnChatPageFlowTest, AnotherMurnsAgentsAreTakenOnlyWhenTheirsIsTheOnlyMurnNamespace) {
    const QString account = *client::CompositionRoot::currentAccountId();
    const auto registry = Application::getIt().get<velmora::ResourceRegistry>();
    quintarel::MurnChatPage* page = open(firstMurnId());
    ASSERT_TRUE(ready(page));
    const auto directory = page->state().directoryService();
    const QString own = QStringLiteral("murn:") + page->state().murn()->dir;
    for (const auto& [key, bucket] : registry->fullInventory()) ASSERT_NE(key, own);

    writeAgent(directory->murnDir(QStringLiteral("other")) + QStringLiteral("/agents"),
               QStringLiteral("other-helper"), QStringLiteral("Other"));
    runTask(registry->reloadMurnNamespace(account, QStringLiteral("other")));
    const auto first = page->state().agentExecutionStore();
    ASSERT_TRUE(waitUntil([&] { return holds(*first, QStringLiteral("other-helper")); }));

    writeAgent(directory->murnDir(QStringLiteral("third")) + QStringLiteral("/agents"),
               QStringLiteral("third-helper"), QStringLiteral("Third"));
    runTask(registry->reloadMurnNamespace(account, QStringLiteral("third")));
    runTask(page->state()._createNewSession());
    const auto fresh = page->state().agentExecutionStore();
    ASSERT_NE(fresh, first);
    EXPECT_FALSE(fresh->agentRegistry()->getAgent(QStringLiteral("other-helper")));
    EXPECT_FALSE(fresh->agentRegistry()->getAgent(QStringLiteral("third-helper")));
}

qsizetype conversations(qint64 murnId) {
    const auto repository = Application::getIt().get<quintarel::MurnRepository>();
    qsizetype count = 0;
    for (const auto& activity : runTask(repository->getRecentActivities(murnId, 500))) {
        count += activity.type == models::MurnActivityType::homeConversation ? 1 : 0;
    }
    return count;
}

TEST_F(MurnChatPageFlowTest, EachAnswerIsDepositedOnce) {
    quintarel::MurnChatPage* page = open(firstMurnId());
    ASSERT_TRUE(ready(page));
    const qint64 id = page->state().murnIdInt();
    const qsizetype before = conversations(id);
    answer(QStringLiteral("第一次回答"));
    runTask(page->workspacePanel()->send(QStringLiteral("第一个问题")));
    ASSERT_TRUE(waitUntil([&] { return llmRequests() == 1; }));
    ASSERT_TRUE(idle(page));
    ASSERT_TRUE(waitUntil([&] { return conversations(id) == before + 1; }));
    // A completion elsewhere (another chat, a subagent) finds no new answer here.
    velmora::EventStreamManager::instance().agent.emitComplete(QStringLiteral("sub"),
                                                               QStringLiteral("Sub"), {});
    waitUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(conversations(id), before + 1);
}

// A chat that could not be kept is told to the user; leaving goes on.
TEST_F(MurnChatPageFlowTest, AFailedSaveOnExitIsToastedAndThePageStillLeaves) {
    answer(QStringLiteral("回答"));
    quintarel::MurnChatPage* page = open(firstMurnId(), prompt(QStringLiteral("问题")));
    ASSERT_TRUE(ready(page));
    ASSERT_TRUE(waitUntil([&] { return llmRequests() == 1; }));
    ASSERT_TRUE(idle(page));
    // The session database is shared by the whole process: the table comes back for the tests
    // that follow.
    auto& db = velmora::SessionStorage::instance().db();
    db.exec("ALTER TABLE messages RENAME TO messages_hidden");
    const auto restore =
        qScopeGuard([&db] { db.exec("ALTER TABLE messages_hidden RENAME TO messages"); });
    leave(page);
    EXPECT_EQ(routes, QStringList{"/dashboard"});
    bool told = false;
    for (const QString& toast : toasts)
        told = told || toast.startsWith(QStringLiteral("当前会话保存失败："));
    EXPECT_TRUE(told) << toasts.join(u'|').toStdString();
}

TEST_F(MurnChatPageFlowTest, ASessionUuidWinsOverThePromptAndRestoresWithoutAsking) {
    const velmora::Session stored =
        storedSession(Application::getIt().get<framework::AuthStore>()->userId());
    quintarel::MurnChatLaunchArgs args = prompt(QStringLiteral("不会发送"));
    args.sessionUuid = QStringLiteral(" ") + stored.id + QStringLiteral(" ");
    quintarel::MurnChatPage* page = open(firstMurnId(), args);
    ASSERT_TRUE(ready(page));
    ASSERT_FALSE(page->state().errorText());
    EXPECT_EQ(sandboxes()->activeSandbox()->session->id, stored.id);
    const auto& messages = page->state().messageStore()->chatStore().messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first().content, QStringLiteral("早先的问题"));
    waitUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(llmRequests(), 0) << "the prompt given with a uuid is not sent";
}

}  // namespace
