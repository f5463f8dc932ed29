#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "devserver/llm_stand_in.h"
#include "framework/core/errors.h"
#include "framework/data/network/drisk_dio_exception.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/fire_and_forget.h"
#include "support/log_capture.h"
#include "support/nested_json.h"
#include "support/run_task.h"
#include "support/toast_recorder.h"
#include "velmora/core/agent/decision_prompter.h"
#include "velmora/core/eventbus/velmic_bus.h"
#include "velmora/core/eventbus/velmic_events.h"
#include "velmora/core/murn/murn_tool_context.h"
#include "velmora/core/murn/session_fts_service.h"
#include "velmora/core/provider/manager/provider_manager.h"
#include "velmora/core/provider/providers/provider_errors.h"
#include "velmora/core/session/session_manager.h"
#include "velmora/core/session/session_storage.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/chat_history_writer.h"
#include "velmora/stores/chat_store.h"
#include "velmora/stores/execution_store.h"
#include "velmora/stores/message_store.h"
#include "velmora/stores/provider_store.h"
#include "velmora/stores/server_session_codec.h"
#include "velmora/stores/todo_list_store.h"
#include "velmora/support/answer_dialog.h"
#include "velmora/support/chat_turn_fixture.h"
#include "velmora/widgets/decision/dialog_decision_prompter.h"

namespace {

using devserver::BodyEnd;
using framework::Json;
using testing_support::runTask;
using testing_support::waitUntil;
using velmora::ChatMessage;
using velmora_testing::answerDialog;
using velmora_testing::callArgumentsChunk;
using velmora_testing::callStartChunk;
using velmora_testing::contentChunk;
using velmora_testing::finishChunk;
using velmora_testing::reasoningChunk;
using velmora_testing::usageChunk;

bool flagged(const ChatMessage& message, const char* key) {
    return message.metadata && message.metadata->value(key, false) == true;
}

// A streamed call of write_file that creates workspace://<name>.
Json writeCall(const char* id, const char* name) {
    return callStartChunk(0, id, "write_file",
                          QString(R"({"filePath":"workspace://%1","content":"记录"})").arg(name));
}

// Answers the stores' questions from a script and keeps what was asked.
class ScriptedPrompter : public velmora::DecisionPrompter {
public:
    QCoro::Task<velmora::PermissionAnswer> askPermission(
        velmora::PermissionRequest request) override {
        permissionsAsked.append(request);
        co_return permissionAnswers.isEmpty() ? velmora::PermissionAnswer::deny
                                              : permissionAnswers.takeFirst();
    }
    QCoro::Task<bool> askDoomLoop(velmora::DoomLoopResult result) override {
        loopsAsked.append(result);
        co_return !doomLoopAnswers.isEmpty() && doomLoopAnswers.takeFirst();
    }
    QList<velmora::PermissionAnswer> permissionAnswers;
    QList<bool> doomLoopAnswers;
    QList<velmora::PermissionRequest> permissionsAsked;
    QList<velmora::DoomLoopResult> loopsAsked;
};

class ChatTurnE2E : public velmora_testing::ChatTurnTest {
protected:
    const ChatMessage& last() const { return chat->messages().last(); }
    void send(const QString& text) { runTask(chat->sendMessage(text)); }
    void sendInBackground(const QString& text) {
        framework::fireAndForget(chat->sendMessage(text), QStringLiteral("turn"));
    }
    // The sent message of `role` whose content (text or parts) mentions `needle`.
    static bool mentions(const Json& messages, const char* needle) {
        return QString::fromStdString(messages.dump()).contains(QString::fromUtf8(needle));
    }
};

TEST_F(ChatTurnE2E, ThreeIterationsRunRealToolsAndPairCallsWithResults) {
    QFile file(root + "/notes.md");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("第一行\n第二行\n");
    file.close();
    stream({reasoningChunk("先记下"), callStartChunk(0, "call_a", "todowrite"),
            callArgumentsChunk(0, R"({"action":"add",)"),
            callArgumentsChunk(0, R"("content":"复查血压"})"), finishChunk("tool_calls")});
    // Two calls interleaved, index 1 first; todoread streams no arguments at all.
    stream({callStartChunk(1, "call_c", "todoread"), callStartChunk(0, "call_b", "read_file"),
            callArgumentsChunk(0, R"({"filePath":"workspace://notes.md"})"),
            finishChunk("tool_calls")});
    stream({contentChunk("已完成"), contentChunk("。"), usageChunk(120, 8), finishChunk("stop")});

    testing_support::LogCapture log;
    send(QStringLiteral("帮我整理笔记"));

    ASSERT_EQ(requestCount(), 3);
    // The turn logs its tool calls by name and length, never their arguments.
    EXPECT_TRUE(log.contains(QStringLiteral("Arguments: 33 characters")));
    EXPECT_FALSE(log.lines().join(u'\n').contains(QStringLiteral("复查血压")));
    EXPECT_FALSE(chat->isTyping());
    EXPECT_EQ(last().content, QStringLiteral("已完成。"));
    EXPECT_FALSE(last().isStreaming);
    EXPECT_EQ(todos->itemCount(), 1);
    const auto& records = chat->chatStore().toolCallHistory();
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[1].id, QStringLiteral("call_b"));  // index 0 before index 1
    EXPECT_EQ(records[2].id, QStringLiteral("call_c"));
    EXPECT_TRUE(records[1].isSuccess);
    EXPECT_TRUE(records[1].output->contains(QStringLiteral("第二行")));

    const Json third = sentMessages(2);
    std::vector<std::string> callIds;
    std::vector<std::string> resultIds;
    for (const Json& m : third) {
        if (m.contains("tool_calls"))
            for (const Json& c : m["tool_calls"]) callIds.push_back(c["id"]);
        if (m["role"] == "tool") resultIds.push_back(m["tool_call_id"]);
    }
    EXPECT_EQ(callIds, (std::vector<std::string>{"call_a", "call_b", "call_c"}));
    EXPECT_EQ(resultIds, callIds);
    EXPECT_TRUE(systemText(0).contains(QStringLiteral("<current_time>")));
    EXPECT_EQ(requestBody(0)["max_tokens"],
              manager->getModel(QStringLiteral("deepseek"), QStringLiteral("deepseek-chat"))
                  ->limit.output);
}

TEST_F(ChatTurnE2E, AStreamedDeltaEmitsOneContentSignalForItsRowAndNoReset) {
    stream({contentChunk("你"), contentChunk("好"), finishChunk("stop")});
    QSignalSpy content(&chat->chatStore(), &velmora::ChatStore::messageContentChanged);
    QSignalSpy reset(&chat->chatStore(), &velmora::ChatStore::messagesReset);
    send(QStringLiteral("问候"));
    ASSERT_EQ(content.size(), 2);
    EXPECT_EQ(content[0].first().toInt(), 1);
    EXPECT_EQ(content[1].first().toInt(), 1);
    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(chat->executionStore().latestStreamingDelta(), QStringLiteral("好"));
}

TEST_F(ChatTurnE2E, QuestionIsAnsweredByTheNextMessageWhileTheTurnWaits) {
    stream({callStartChunk(0, "call_q", "question", R"({"question":"患者姓名？"})"),
            finishChunk("tool_calls")});
    stream({contentChunk("收到"), finishChunk("stop")});
    sendInBackground(QStringLiteral("登记患者"));
    ASSERT_TRUE(waitUntil([&] { return chat->chatStore().pendingQuestion().has_value(); }));
    send(QStringLiteral("张三"));
    ASSERT_TRUE(waitUntil([&] { return !chat->isTyping(); }));
    EXPECT_EQ(requestCount(), 2);
    EXPECT_EQ(last().content, QStringLiteral("收到"));
    EXPECT_TRUE(mentions(sentMessages(1), "张三"));
}

TEST_F(ChatTurnE2E, StopMidStreamKeepsTextClosesTheConnectionAndTheNextMessageRuns) {
    stream({contentChunk("正在分析")}, BodyEnd::hang);
    sendInBackground(QStringLiteral("分析"));
    ASSERT_TRUE(
        waitUntil([&] { return !chat->executionStore().currentStreamingResponse().isEmpty(); }));
    runTask(chat->stopGeneration());
    EXPECT_FALSE(chat->isTyping());
    const ChatMessage kept = last();
    EXPECT_EQ(kept.content, QStringLiteral("正在分析"));
    EXPECT_FALSE(kept.isStreaming);
    EXPECT_TRUE(flagged(kept, "generationInterrupted"));
    EXPECT_TRUE(waitUntil([&] { return server->llm().openConnections() == 0; }));

    stream({contentChunk("继续"), finishChunk("stop")});
    send(QStringLiteral("再试"));
    EXPECT_EQ(last().content, QStringLiteral("继续"));
    EXPECT_TRUE(mentions(sentMessages(1), "正在分析"));
}

TEST_F(ChatTurnE2E, StopBeforeAnyTextLeavesTheStoppedNoticeAndCancelsAPendingQuestion) {
    stream({callStartChunk(0, "call_q", "question", R"({"question":"哪一天？"})"),
            finishChunk("tool_calls")});
    sendInBackground(QStringLiteral("预约"));
    ASSERT_TRUE(waitUntil([&] { return chat->chatStore().pendingQuestion().has_value(); }));
    runTask(chat->stopGeneration());
    EXPECT_FALSE(chat->chatStore().pendingQuestion());
    ASSERT_TRUE(waitUntil([&] {
        const auto& records = chat->chatStore().toolCallHistory();
        return !records.isEmpty();
    }));
    EXPECT_TRUE(chat->chatStore().toolCallHistory().first().output->startsWith(
        QStringLiteral("Failed to get answer")));
    EXPECT_EQ(requestCount(), 1);

    stream({contentChunk("好"), finishChunk("stop")});
    send(QStringLiteral("明天"));
    EXPECT_EQ(requestCount(), 2);
    EXPECT_EQ(last().content, QStringLiteral("好"));
}

TEST_F(ChatTurnE2E, ADroppedConnectionKeepsTheTextFollowedByTheErrorNotice) {
    // The connection breaks inside an event. Qt 6.4 reports a chunked body closed between two
    // chunks as complete now and then, so only a break that leaves an event unfinished is
    // always seen.
    devserver::LlmReply reply = devserver::LlmReply::events(
        {QByteArray::fromStdString(contentChunk("一半的回答").dump())}, false, 5);
    reply.segments.append({5, "data: {\"cut"});
    reply.end = BodyEnd::drop;
    server->llm().script(prefix(QStringLiteral("deepseek")), reply);
    send(QStringLiteral("讲讲"));
    const auto& messages = chat->messages();
    ASSERT_GE(messages.size(), 3);
    const ChatMessage& kept = messages[messages.size() - 2];
    EXPECT_EQ(kept.content, QStringLiteral("一半的回答"));
    EXPECT_TRUE(flagged(kept, "generationInterrupted"));
    EXPECT_TRUE(flagged(last(), "uiOnly"));
    EXPECT_TRUE(last().metadata->contains("generationError"));
    EXPECT_FALSE(chat->isTyping());
}

TEST_F(ChatTurnE2E, AnUnauthorisedAnswerLeavesAConfigurationNoticeThatIsNeverSent) {
    server->llm().script(prefix(QStringLiteral("deepseek")),
                         devserver::LlmReply::body(401, R"({"error":{"message":"bad key"}})"));
    send(QStringLiteral("你好"));
    ASSERT_EQ(chat->messages().size(), 2);
    EXPECT_EQ(last().content, QStringLiteral("模型配置不可用，请检查后重试。"));
    EXPECT_TRUE(flagged(last(), "uiOnly"));

    stream({contentChunk("在"), finishChunk("stop")});
    send(QStringLiteral("在吗"));
    EXPECT_FALSE(mentions(sentMessages(1), "模型配置不可用"));
}

TEST_F(ChatTurnE2E, TruncatedArgumentsAndUnofferedToolsGoBackToTheModel) {
    stream({callStartChunk(0, "call_t", "read_file", R"({"filePath":"workspace://患者王五档案)"),
            callStartChunk(1, "call_x", "rm_everything", "{}"), finishChunk("tool_calls")});
    stream({contentChunk("抱歉"), finishChunk("stop")});
    stream({contentChunk("好的"), finishChunk("stop")});
    testing_support::LogCapture log;
    send(QStringLiteral("读文件"));
    // Incomplete arguments are logged by their length only: they may hold patient data.
    EXPECT_TRUE(log.contains(QStringLiteral("Arguments length: ")));
    EXPECT_FALSE(log.lines().join(u'\n').contains(QStringLiteral("王五")))
        << log.lines().join(u'\n').toStdString();
    ASSERT_EQ(requestCount(), 2);
    const Json second = sentMessages(1);
    EXPECT_TRUE(mentions(second, "被截断或格式非法"));
    EXPECT_TRUE(mentions(second, "Tool `rm_everything` was not offered in this request."));
    send(QStringLiteral("再来"));
    EXPECT_FALSE(mentions(sentMessages(2), "被截断或格式非法"));  // the note goes once
}

TEST_F(ChatTurnE2E, AStreamWithoutFinishReasonStillRunsItsNamedCalls) {
    stream({callStartChunk(0, "call_r", "todoread")});
    stream({contentChunk("空的"), finishChunk("stop")});
    send(QStringLiteral("看清单"));
    EXPECT_EQ(requestCount(), 2);
    EXPECT_EQ(chat->chatStore().toolCallHistory().size(), 1);
}

TEST_F(ChatTurnE2E, TheDoomLoopQuestionStopsOrContinuesTheThirdRepeat) {
    auto prompter = std::make_shared<ScriptedPrompter>();
    locator.registerSingleton<velmora::DecisionPrompter>(prompter);
    for (int i = 0; i < 3; ++i)
        stream({callStartChunk(0, QString("call_%1").arg(i), "todoread", "{}"),
                finishChunk("tool_calls")});
    prompter->doomLoopAnswers = {false};
    send(QStringLiteral("循环"));
    EXPECT_EQ(requestCount(), 3);
    ASSERT_EQ(prompter->loopsAsked.size(), 1);
    EXPECT_EQ(prompter->loopsAsked.first().toolName, QStringLiteral("todoread"));
    EXPECT_EQ(last().content, QStringLiteral("User stopped execution"));
    EXPECT_FALSE(chat->isTyping());

    chat->clearMessages();
    for (int i = 0; i < 3; ++i)
        stream({callStartChunk(0, QString("c_%1").arg(i), "todoread", "{}"),
                finishChunk("tool_calls")});
    stream({contentChunk("结束"), finishChunk("stop")});
    prompter->doomLoopAnswers = {true};
    send(QStringLiteral("循环"));
    EXPECT_EQ(last().content, QStringLiteral("结束"));
}

TEST_F(ChatTurnE2E, ThePermissionQuestionDecidesWhetherAFileIsWritten) {
    auto prompter = std::make_shared<ScriptedPrompter>();
    locator.registerSingleton<velmora::DecisionPrompter>(prompter);
    stream({writeCall("call_w1", "denied.txt"), finishChunk("tool_calls")});
    stream({contentChunk("未写入"), finishChunk("stop")});
    prompter->permissionAnswers = {velmora::PermissionAnswer::deny};
    send(QStringLiteral("写"));
    EXPECT_FALSE(QFile::exists(root + "/denied.txt"));
    ASSERT_EQ(prompter->permissionsAsked.size(), 1);
    EXPECT_EQ(prompter->permissionsAsked.first().toolName, QStringLiteral("write_file"));

    stream({writeCall("call_w2", "allowed.txt"), finishChunk("tool_calls")});
    stream({contentChunk("已写入"), finishChunk("stop")});
    prompter->permissionAnswers = {velmora::PermissionAnswer::allowOnce};
    send(QStringLiteral("再写"));
    EXPECT_TRUE(QFile::exists(root + "/allowed.txt"));
}

TEST_F(ChatTurnE2E, AllowingForTheSessionStopsTheQuestionsUntilANewChatBegins) {
    locator.registerSingleton<velmora::DecisionPrompter>(
        std::make_shared<velmora::DialogDecisionPrompter>());
    stream({writeCall("call_s1", "first.txt"), finishChunk("tool_calls")});
    stream({contentChunk("一"), finishChunk("stop")});
    answerDialog<framework::ConfirmDialog>([](auto* d) {
        EXPECT_EQ(d->alternativeButton()->text(), QStringLiteral("本次会话允许"));
        return d->alternativeButton();
    });
    send(QStringLiteral("写一"));
    EXPECT_TRUE(QFile::exists(root + "/first.txt"));

    // Any question from here on is refused: the next write must not ask.
    answerDialog<framework::ConfirmDialog>([](auto* d) { return d->cancelButton(); });
    stream({writeCall("call_s2", "second.txt"), finishChunk("tool_calls")});
    stream({contentChunk("二"), finishChunk("stop")});
    send(QStringLiteral("写二"));
    EXPECT_TRUE(QFile::exists(root + "/second.txt"));

    chat->clearMessages();
    stream({writeCall("call_s3", "third.txt"), finishChunk("tool_calls")});
    stream({contentChunk("三"), finishChunk("stop")});
    send(QStringLiteral("写三"));
    EXPECT_FALSE(QFile::exists(root + "/third.txt"));
}

// With nobody to ask, nothing that needs a yes runs and a repeated call stops.
TEST_F(ChatTurnE2E, WithoutAPrompterAFileIsNotWrittenAndARepeatStops) {
    stream({callStartChunk(0, "call_w", "write_file",
                           R"({"filePath":"workspace://quiet.txt","content":"记录"})"),
            finishChunk("tool_calls")});
    stream({contentChunk("未写入"), finishChunk("stop")});
    send(QStringLiteral("写"));
    EXPECT_FALSE(QFile::exists(root + "/quiet.txt"));

    for (int i = 0; i < 3; ++i)
        stream({callStartChunk(0, QString("r_%1").arg(i), "todoread", "{}"),
                finishChunk("tool_calls")});
    send(QStringLiteral("循环"));
    EXPECT_EQ(last().content, QStringLiteral("User stopped execution"));
}

// A server's error object inside a 200 stream ends the turn as a failure: the text so far
// stays, marked interrupted, the notice follows, and the banner hears the server's message.
TEST_F(ChatTurnE2E, AnErrorEventInsideTheStreamFailsTheTurnAndKeepsTheText) {
    std::optional<velmora::AgentErrorEvent> reported;
    auto subscription = velmora::VelmicBus::instance().on<velmora::AgentErrorEvent>(
        [&](const velmora::AgentErrorEvent& event) { reported = event; });
    stream({contentChunk("前半句"),
            Json{{"error",
                  {{"message", "upstream overloaded token=sk-secret-value"},
                   {"type", "server_error"},
                   {"code", 503}}}},
            contentChunk("不该出现"), finishChunk("stop")});
    send(QStringLiteral("讲讲"));
    subscription.cancel();

    const auto& messages = chat->messages();
    ASSERT_GE(messages.size(), 3);
    const ChatMessage& kept = messages[messages.size() - 2];
    EXPECT_EQ(kept.content, QStringLiteral("前半句"));
    EXPECT_TRUE(flagged(kept, "generationInterrupted"));
    EXPECT_EQ(last().content, QStringLiteral("服务暂时不可用，请稍后重试。"));
    EXPECT_TRUE(flagged(last(), "uiOnly"));
    ASSERT_TRUE(reported);
    EXPECT_TRUE(reported->error.contains(QStringLiteral("upstream overloaded")));
    EXPECT_FALSE(reported->error.contains(QStringLiteral("sk-secret-value")));
    EXPECT_EQ(reported->traceId, chat->executionStore().traceId());
    EXPECT_FALSE(chat->isTyping());
}

// A 200 answer that yields no answer fails the turn with the notice of its kind, instead of
// leaving an empty answer; an error event's kind picks the notice as a status does.
TEST_F(ChatTurnE2E, AStreamWithoutAnAnswerFailsTheTurnWithTheNoticeOfItsKind) {
    const auto events = [](const QList<Json>& chunks, bool done) {
        QList<QByteArray> payloads;
        for (const Json& chunk : chunks) payloads.append(QByteArray::fromStdString(chunk.dump()));
        return devserver::LlmReply::events(payloads, done);
    };
    const struct {
        const char* name;
        devserver::LlmReply reply;
        const char* notice;
    } rows[] = {
        {"an empty body", devserver::LlmReply::raw({}), "生成失败，请稍后重试。"},
        {"a proxy's page", devserver::LlmReply::body(200, "<html>门户</html>", "text/html"),
         "生成失败，请稍后重试。"},
        {"only the end", events({}, true), "生成失败，请稍后重试。"},
        {"a finish without text", events({usageChunk(3, 0), finishChunk("stop")}, true),
         "生成失败，请稍后重试。"},
        {"a rate limit event",
         events({Json{{"type", "error"},
                      {"error", {{"type", "rate_limit_error"}, {"message", "Rate limited"}}}}},
                false),
         "请求过于频繁，请稍后重试。"},
    };
    for (const auto& row : rows) {
        chat->clearMessages();
        server->llm().script(prefix(QStringLiteral("deepseek")), row.reply);
        send(QStringLiteral("你好"));
        ASSERT_EQ(chat->messages().size(), 2) << row.name;
        EXPECT_EQ(last().content, QString::fromUtf8(row.notice)) << row.name;
        EXPECT_TRUE(flagged(last(), "uiOnly")) << row.name;
        EXPECT_TRUE(last().metadata->contains("generationError")) << row.name;
        EXPECT_FALSE(chat->isTyping()) << row.name;
    }
}

// The request takes the model's own limits: its declared output limit caps max_tokens, a model
// without tool calling gets no tools, and options without a value are left out, not null.
TEST_F(ChatTurnE2E, TheRequestFollowsTheModelsDeclaredLimitsAndCapabilities) {
    stream({contentChunk("好"), finishChunk("stop")});
    send(QStringLiteral("一"));
    const auto chatModel =
        manager->getModel(QStringLiteral("deepseek"), QStringLiteral("deepseek-chat"));
    ASSERT_TRUE(chatModel);
    ASSERT_LT(chatModel->limit.output, 24576);
    EXPECT_EQ(requestBody(0)["max_tokens"], chatModel->limit.output);
    EXPECT_TRUE(requestBody(0).contains("tools"));

    const auto reasoner =
        manager->getModel(QStringLiteral("deepseek"), QStringLiteral("deepseek-reasoner"));
    ASSERT_TRUE(reasoner);
    ASSERT_FALSE(reasoner->capabilities.toolcall);
    providers->setCurrentModel(reasoner);
    stream({contentChunk("想好了"), finishChunk("stop")});
    send(QStringLiteral("二"));
    const Json body = requestBody(1);
    EXPECT_EQ(body["model"], "deepseek-reasoner");
    EXPECT_FALSE(body.contains("tools")) << body.dump();
    EXPECT_FALSE(body.contains("thinking")) << body.dump();
    for (const auto& [key, value] : body.items()) EXPECT_FALSE(value.is_null()) << key;
}

// What the model writes before a tool call stays on screen and goes back with the call.
TEST_F(ChatTurnE2E, TextBeforeAToolCallStaysAndIsSentBackWithTheCall) {
    stream({contentChunk("我先看看清单。"), callStartChunk(0, "call_r", "todoread", "{}"),
            callArgumentsChunk(0, ""), finishChunk("tool_calls")});
    stream({contentChunk("清单是空的"), finishChunk("stop")});
    send(QStringLiteral("看清单"));
    ASSERT_EQ(requestCount(), 2);
    bool kept = false;
    for (const ChatMessage& m : chat->messages())
        if (m.toolCalls && !m.toolCalls->isEmpty())
            kept = m.content == QStringLiteral("我先看看清单。");
    EXPECT_TRUE(kept);
    bool sent = false;
    for (const Json& m : sentMessages(1)) {
        if (m.contains("tool_calls")) sent = m["content"] == "我先看看清单。";
    }
    EXPECT_TRUE(sent) << sentMessages(1).dump();
    // Tool arguments are no answer text: the status line keeps the last readable fragment.
    EXPECT_EQ(chat->executionStore().latestStreamingDelta(), QStringLiteral("清单是空的"));
}

// The stored chat is what the model is sent: text before a call that came without an id and a
// partial answer kept after a failure are finished messages, and a chat reopened from the
// session database sends the model the same history.
TEST_F(ChatTurnE2E, AReopenedChatSendsTheModelTheSameHistory) {
    stream({contentChunk("我先看看清单。"), callStartChunk(0, QString(), "todoread", "{}"),
            finishChunk("tool_calls")});
    stream({contentChunk("清单是空的"), finishChunk("stop")});
    send(QStringLiteral("看清单"));
    ASSERT_EQ(requestCount(), 2);
    EXPECT_TRUE(mentions(sentMessages(1), "我先看看清单。")) << sentMessages(1).dump();
    devserver::LlmReply cut = devserver::LlmReply::events(
        {QByteArray::fromStdString(contentChunk("一半的回答").dump())}, false, 5);
    cut.segments.append({5, "data: {\"cut"});
    cut.end = BodyEnd::drop;
    server->llm().script(prefix(QStringLiteral("deepseek")), cut);
    send(QStringLiteral("讲讲"));
    for (const ChatMessage& m : chat->messages())
        EXPECT_FALSE(m.isStreaming) << m.role.toStdString() << ": " << m.content.toStdString();

    velmora::ChatStore& store = chat->chatStore();
    const QList<velmora::Message> sent = runTask(store.buildMessageHistory());
    QTemporaryDir dir;
    velmora::SessionStorage storage(dir.filePath(QStringLiteral("sessions.db")));
    velmora::SessionManager sessions(QStringLiteral("sandbox"), storage);
    velmora::Session session = velmora::Session::create(QStringLiteral("s"));
    store.saveToSessionWithOptions(session, sessions);
    store.clearMessages();
    const std::optional<velmora::Session> loaded = storage.loadSession(session.id);
    ASSERT_TRUE(loaded);
    store.reloadFromSession(*loaded);
    const QList<velmora::Message> reopened = runTask(store.buildMessageHistory());
    EXPECT_EQ(reopened, sent);
    bool textWithCall = false;
    bool partial = false;
    for (const velmora::Message& m : reopened) {
        const QString text = m.text().value_or(QString());
        partial = partial || text == QStringLiteral("一半的回答");
        for (const velmora::ContentPart& part : m.content)
            if (std::holds_alternative<velmora::ToolCallContent>(part))
                textWithCall = m.text() == QStringLiteral("我先看看清单。");
    }
    EXPECT_TRUE(textWithCall);
    EXPECT_TRUE(partial);
}

TEST_F(ChatTurnE2E, ToolArgumentsNeverBecomeTheStreamedPreview) {
    stream({contentChunk("写入中"), callStartChunk(0, "call_t", "todowrite", R"({"action":"add",)"),
            callArgumentsChunk(0, R"("content":"复查"})"), usageChunk(7, 3)},
           BodyEnd::hang);
    sendInBackground(QStringLiteral("加待办"));
    // Chunks are applied in order: the usage after the arguments says they were read.
    ASSERT_TRUE(waitUntil([&] { return chat->executionStore().roundInputTokens() == 7; }));
    EXPECT_EQ(chat->executionStore().latestStreamingDelta(), QStringLiteral("写入中"));
    runTask(chat->stopGeneration());
}

// A usage count no int holds is passed over: the shown counts keep the last ones the stream
// gave, never a wrapped or undefined number.
TEST_F(ChatTurnE2E, AUsageCountBeyondTheIntegerRangeKeepsTheLastCount) {
    const Json overflowing[] = {Json(1e10), Json(3000000000LL), Json(-1e300)};
    for (const Json& count : overflowing) {
        stream({contentChunk("好"), usageChunk(120, 8),
                Json{{"choices", Json::array()},
                     {"usage", {{"prompt_tokens", count}, {"completion_tokens", count}}}},
                finishChunk("stop")});
        send(QStringLiteral("你好"));
        EXPECT_EQ(chat->executionStore().roundInputTokens(), 120) << count.dump();
        EXPECT_EQ(chat->executionStore().roundOutputTokens(), 8) << count.dump();
    }
}

// A server that reuses call ids across turns: each tool message keeps its own record.
TEST_F(ChatTurnE2E, ReusedCallIdsKeepOneRecordPerAnsweringMessage) {
    stream({callStartChunk(0, "call_1", "todoread", "{}"), finishChunk("tool_calls")});
    stream({contentChunk("一"), finishChunk("stop")});
    send(QStringLiteral("第一次"));
    stream({callStartChunk(0, "call_1", "read_file", R"({"filePath":"workspace://none.md"})"),
            finishChunk("tool_calls")});
    stream({contentChunk("二"), finishChunk("stop")});
    send(QStringLiteral("第二次"));
    const auto& records = chat->chatStore().toolCallHistory();
    ASSERT_EQ(records.size(), 2);
    ASSERT_TRUE(records[0].messageId && records[1].messageId);
    EXPECT_NE(*records[0].messageId, *records[1].messageId);
    for (const velmora::ToolCallRecord& record : records) {
        const ChatMessage* message = chat->chatStore()._findMessage(*record.messageId);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->toolCallId, record.id);
        EXPECT_EQ(message->metadata->value("toolName", Json()), record.toolName.toStdString());
    }
}

TEST_F(ChatTurnE2E, AnAgentJsonContractSendsItsInstructionAndFormatInEveryRequest) {
    velmora::VelmicAgent structured = agent({QStringLiteral("todoread")});
    velmora::VelmicScenarioOutputContract contract;
    contract.format = velmora::ScenarioOutputFormat::json;
    contract.renderPolicy = velmora::ScenarioRenderPolicy::hideRawJson;
    structured.outputContract = contract;
    agents->agentRegistry()->registerAgent(structured);
    agents->selectBuiltinAgent(structured.id);
    stream({callStartChunk(0, "call_r", "todoread", "{}"), finishChunk("tool_calls")});
    stream({contentChunk(R"({"summary":"无待办"})"), finishChunk("stop")});
    send(QStringLiteral("总结"));
    ASSERT_EQ(requestCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(requestBody(i).contains("response_format")) << i;
        EXPECT_NE(systemText(i), systemText(i).section(QStringLiteral("JSON"), 0, 0)) << i;
    }
    EXPECT_EQ(last().content, QStringLiteral("已生成结构化结果。"));
    EXPECT_EQ((*last().metadata)["structuredOutput"]["status"], "completed");
    EXPECT_TRUE(mentions(sentMessages(1), "call_r"));
}

// An answer nested 100,000 deep (200 KB of brackets) is no JSON the contract takes: the turn ends
// with the retry notice and the record says why, instead of copying the value level by level.
TEST_F(ChatTurnE2E, AStructuredAnswerNestedTooDeepFailsItsContractAndSaysWhy) {
    velmora::VelmicAgent structured = agent();
    velmora::VelmicScenarioOutputContract contract;
    contract.format = velmora::ScenarioOutputFormat::json;
    structured.outputContract = contract;
    agents->agentRegistry()->registerAgent(structured);
    agents->selectBuiltinAgent(structured.id);
    const QString deep = QString(100000, u'[') + QString(100000, u']');
    stream({contentChunk(deep), finishChunk("stop")});
    send(QStringLiteral("总结"));
    ASSERT_TRUE(last().metadata);
    const Json& record = (*last().metadata)["structuredOutput"];
    EXPECT_EQ(record["status"], "validation_failed");
    EXPECT_EQ(record["parsedData"], Json(nullptr));
    EXPECT_EQ(last().content, QStringLiteral("模型返回的数据格式不符合当前模式要求，请点击重试。"));
    EXPECT_TRUE(mentions(record["parseWarnings"], "nested deeper than 64 levels"))
        << record["parseWarnings"].dump();
}

// The last message's metadata as the saved chat gives it back: from the local session database,
// and from the server's copy of the same session.
std::pair<std::optional<Json>, std::optional<Json>> lastMetadataSavedBothWays(
    velmora::ChatStore& chatStore) {
    QTemporaryDir dir;
    velmora::SessionStorage storage(dir.filePath(QStringLiteral("sessions.db")));
    velmora::SessionManager sessions(QStringLiteral("sandbox"), storage);
    velmora::Session session = velmora::Session::create(QStringLiteral("s"));
    chatStore.saveToSessionWithOptions(session, sessions);
    const std::optional<velmora::Session> loaded = storage.loadSession(session.id);
    if (!loaded || loaded->messages.isEmpty()) return {};
    const velmora::Session restored = velmora::ServerSessionCodec::toSession(
        velmora::ServerSessionCodec::toUserSession(*loaded, 43, 1), session.id);
    if (restored.messages.isEmpty()) return {loaded->messages.last().metadata, std::nullopt};
    return {loaded->messages.last().metadata, restored.messages.last().metadata};
}

// A saved chat keeps a structured answer two levels inside the message's metadata, and its
// server copy three levels further down: an answer nested within the JSON reader's 64 levels but
// too deep to read back from there is refused when it arrives, and every answer reads back from
// both copies of the saved chat as it was recorded.
TEST_F(ChatTurnE2E, AStructuredAnswerReadsBackFromTheSavedChatAsItWasRecorded) {
    velmora::VelmicAgent structured = agent();
    velmora::VelmicScenarioOutputContract contract;
    contract.format = velmora::ScenarioOutputFormat::json;
    structured.outputContract = contract;
    agents->agentRegistry()->registerAgent(structured);
    agents->selectBuiltinAgent(structured.id);
    const int deepest = velmora::kMessageFieldNesting - 2;
    const std::pair<int, const char*> cases[] = {
        {deepest, "completed"},
        {deepest + 1, "validation_failed"},
        {framework::json::kMaxNesting, "validation_failed"}};
    for (const auto& [depth, status] : cases) {
        const QString answer = QStringLiteral("{\"a\":").repeated(depth - 1) +
                               QStringLiteral("{}") + QString(depth - 1, u'}');
        stream({contentChunk(answer), finishChunk("stop")});
        send(QStringLiteral("总结"));
        ASSERT_TRUE(last().metadata) << depth;
        const Json recorded = (*last().metadata)["structuredOutput"];
        EXPECT_EQ(recorded["status"], Json(status)) << depth;
        EXPECT_EQ(recorded["parsedData"].is_null(), std::string(status) != "completed") << depth;

        const auto [local, server] = lastMetadataSavedBothWays(chat->chatStore());
        ASSERT_TRUE(local && server) << depth;
        EXPECT_EQ((*local)["structuredOutput"], recorded) << depth;
        EXPECT_EQ((*server)["structuredOutput"], recorded) << depth;
    }
}

// The record carries the scenario's UI beside the answer: a UI too deep to be read back with the
// chat is left out of the record (and logged), and the answer and the rest of the record read
// back from both copies as they were shown.
TEST_F(ChatTurnE2E, AScenarioUiTooDeepForTheSavedChatNeverTakesTheAnswerWithIt) {
    agents->agentRegistry()->registerAgent(agent());
    agents->selectBuiltinAgent(agent().id);
    const int deepest = velmora::kMessageFieldNesting - 2;
    const std::pair<int, bool> cases[] = {
        {deepest, true}, {deepest + 1, false}, {framework::json::kMaxNesting, false}};
    for (const auto& [levels, kept] : cases) {
        velmora::VelmicScenario scenario;
        scenario.id = QStringLiteral("deep-ui");
        scenario.name = QStringLiteral("深界面");
        scenario.version = QString::number(levels);
        velmora::VelmicScenarioOutputContract contract;
        contract.format = velmora::ScenarioOutputFormat::json;
        scenario.outputContract = contract;
        scenario.ui = testing_support::nestedObjects(levels);
        agents->selectScenario(scenario);
        testing_support::LogCapture log;
        stream({contentChunk(R"({"summary":"好"})"), finishChunk("stop")});
        send(QStringLiteral("总结"));
        ASSERT_TRUE(last().metadata) << levels;
        const Json recorded = (*last().metadata)["structuredOutput"];
        EXPECT_EQ(recorded["status"], "completed") << levels;
        EXPECT_EQ(recorded["parsedData"], (Json{{"summary", "好"}})) << levels;
        EXPECT_EQ(recorded.contains("scenarioUi"), kept) << levels;
        EXPECT_EQ(log.contains(QStringLiteral("Structured output of deep-ui: left out "
                                              "\"scenarioUi\"")),
                  !kept)
            << levels;

        const auto [local, server] = lastMetadataSavedBothWays(chat->chatStore());
        ASSERT_TRUE(local && server) << levels;
        EXPECT_EQ((*local)["structuredOutput"], recorded) << levels;
        EXPECT_EQ((*server)["structuredOutput"], recorded) << levels;
    }
}

TEST_F(ChatTurnE2E, AChatClosedMidStreamEndsItsTurnQuietlyAndAbortsTheRequest) {
    stream({contentChunk("写到一半")}, BodyEnd::hang);
    sendInBackground(QStringLiteral("长回答"));
    ASSERT_TRUE(
        waitUntil([&] { return !chat->executionStore().currentStreamingResponse().isEmpty(); }));
    chat.reset();
    EXPECT_TRUE(waitUntil([&] { return server->llm().openConnections() == 0; }));
}

TEST_F(ChatTurnE2E, BlankTextDoesNothing) {
    send(QStringLiteral("  \n "));
    EXPECT_TRUE(chat->messages().isEmpty());
    EXPECT_EQ(requestCount(), 0);
}

}  // namespace

namespace {

// Records what the loop asks of the personal agent's chat history.
class RecordingExperience : public velmora::SessionFTSService {
public:
    QCoro::Task<QString> getOrCreateSessionId(QString) override {
        if (failSessions) throw framework::IoError(*failWith);
        ++sessions;
        co_return QStringLiteral("fts-%1").arg(sessions);
    }
    QCoro::Task<QString> searchExperienceBlock(QString, QString, int,
                                               std::optional<QString> exclude) override {
        excluded.append(exclude.value_or(QString()));
        co_return QStringLiteral("<memory-context>\n往事\n</memory-context>");
    }
    QCoro::Task<> writeMessage(QString, QString content, QString role, QString session) override {
        if (failWith) throw framework::IoError(*failWith);
        written.append(role + QLatin1Char(':') + content + QLatin1Char('@') + session);
        co_return;
    }
    // While set, every write fails with this text (and so does a new session with failSessions).
    std::optional<QString> failWith;
    bool failSessions = false;
    int sessions = 0;
    QStringList excluded;
    QStringList written;
};

class PersonalAgentTurn : public ChatTurnE2E {
protected:
    void SetUp() override {
        ChatTurnE2E::SetUp();
        locator.registerSingleton<velmora::SessionFTSService>(experience);
        locator.registerSingleton(std::make_shared<velmora::MurnToolContext>(
            velmora::MurnToolContext{QStringLiteral("42"), QStringLiteral("murn-42")}));
    }
    std::shared_ptr<RecordingExperience> experience = std::make_shared<RecordingExperience>();
};

TEST_F(PersonalAgentTurn, ExperienceReachesTheFirstRequestOnlyUnderOneSessionPerChat) {
    stream({callStartChunk(0, "call_r", "todoread", "{}"), finishChunk("tool_calls")});
    stream({contentChunk("答一"), finishChunk("stop")});
    stream({contentChunk("答二"), finishChunk("stop")});
    send(QStringLiteral("问一"));
    send(QStringLiteral("问二"));
    ASSERT_TRUE(waitUntil([&] { return experience->written.size() == 4; }));
    EXPECT_TRUE(
        systemText(0).endsWith(QStringLiteral("<memory-context>\n往事\n</memory-context>")));
    EXPECT_FALSE(systemText(1).contains(QStringLiteral("<memory-context>")));
    EXPECT_EQ(experience->sessions, 1);
    EXPECT_EQ(experience->excluded, (QStringList{"fts-1", "fts-1"}));
    EXPECT_EQ(experience->written, (QStringList{"user:问一@fts-1", "assistant:答一@fts-1",
                                                "user:问二@fts-1", "assistant:答二@fts-1"}));
    chat->clearMessages();
    stream({contentChunk("答三"), finishChunk("stop")});
    send(QStringLiteral("问三"));
    EXPECT_EQ(experience->sessions, 2);
}

// A turn whose history writes fail (a full disk) stays in the chat marked unsaved, the user is
// told once why, and the turn is written, in order, once writes succeed.
TEST_F(PersonalAgentTurn, AFailedHistoryWriteMarksTheTurnUnsavedAndWritesItOnceWritesSucceed) {
    const QString full = QStringLiteral("磁盘空间已满：测试盘已无空间写入数据。");
    for (const bool sessionFails : {false, true}) {
        SCOPED_TRACE(sessionFails ? "the history session cannot be created either"
                                  : "the message writes fail");
        chat->clearMessages();
        experience->written.clear();
        experience->failWith = full;
        experience->failSessions = sessionFails;
        testing_support::ToastRecorder toasts;
        velmora::ChatHistoryWriter& writer = chat->executionStore().historyWriter();
        stream({contentChunk("答一"), finishChunk("stop")});
        send(QStringLiteral("问一"));
        ASSERT_TRUE(waitUntil([&] { return writer.unsavedCount() == 2; }));
        const QList<velmora::ChatMessage>& shown = chat->messages();
        ASSERT_EQ(shown.size(), 2);
        for (const velmora::ChatMessage& m : shown) {
            SCOPED_TRACE(m.role.toStdString());
            EXPECT_EQ(m.saveFailure, full) << "kept in the chat and marked unsaved";
        }
        EXPECT_TRUE(framework::UnsavedWork::pending().contains(
            velmora::ChatHistoryWriter::kUnsavedDescription))
            << "the quit question names the kept turn";
        ASSERT_EQ(toasts.toasts.size(), 1) << "one toast per cause";
        EXPECT_TRUE(toasts.toasts.first().contains(full));
        EXPECT_TRUE(experience->written.isEmpty());

        experience->failWith.reset();
        experience->failSessions = false;
        runTask(writer.retry());
        EXPECT_EQ(writer.unsavedCount(), 0);
        EXPECT_FALSE(framework::UnsavedWork::pending().contains(
            velmora::ChatHistoryWriter::kUnsavedDescription));
        const QString session = QStringLiteral("fts-%1").arg(experience->sessions);
        EXPECT_EQ(experience->written,
                  (QStringList{"user:问一@" + session, "assistant:答一@" + session}));
        for (const velmora::ChatMessage& m : chat->messages())
            EXPECT_EQ(m.saveFailure, std::nullopt);
        ASSERT_EQ(toasts.toasts.size(), 2);
        EXPECT_EQ(toasts.toasts.last(), QStringLiteral("之前未能保存的消息已保存。"));
    }
}

}  // namespace

namespace {

TEST(FriendlyGenerationErrorTest, StatusCodesMatchAsWholeNumbers) {
    struct Case {
        const char* error;
        const char* notice;
    };
    const Case cases[] = {
        {"Request timed out", "生成超时，可能是网络不稳定。请稍后重新发送消息。"},
        {"Connection closed", "网络连接失败，请检查网络后重试。"},
        {"status 429", "请求过于频繁，请稍后重试。"},
        {"the server answered with status 503", "服务暂时不可用，请稍后重试。"},
        {"Model qwen-1500b not found", "生成失败，请稍后重试。"},
        {"HTTP 401", "模型配置不可用，请检查后重试。"},
        {"Invalid API Key for DeepSeek", "模型配置不可用，请检查后重试。"},
        {"boom", "生成失败，请稍后重试。"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(velmora::ExecutionStore::_friendlyGenerationError(QString::fromUtf8(c.error)),
                  QString::fromUtf8(c.notice))
            << c.error;
    }
}

}  // namespace

namespace {

// The notice follows what failed, not the vendor's wording: the same 429 reads the same for
// every vendor, a stalled stream is a time-out, a 529 a service failure.
TEST(FriendlyGenerationErrorTest, TheNoticeFollowsTheFailuresKindAndStatus) {
    using velmora::ProviderException;
    using velmora::ProviderFailureKind;
    const auto provider = [](const char* text, ProviderFailureKind kind,
                             std::optional<int> status = std::nullopt) {
        return std::make_exception_ptr(ProviderException(QString::fromUtf8(text), kind, status));
    };
    const struct {
        std::exception_ptr failure;
        const char* notice;
    } cases[] = {
        {provider("Rate limit exceeded for DeepSeek", ProviderFailureKind::response, 429),
         "请求过于频繁，请稍后重试。"},
        {provider("Aliyun Bailian API error (400): slow down", ProviderFailureKind::response, 429),
         "请求过于频繁，请稍后重试。"},
        {provider("SiliconFlow API request failed: Too Many Requests",
                  ProviderFailureKind::response, 429),
         "请求过于频繁，请稍后重试。"},
        {provider("Anthropic API request failed: HTTP 529", ProviderFailureKind::response, 529),
         "服务暂时不可用，请稍后重试。"},
        {provider("Invalid API Key for OMBRIX", ProviderFailureKind::response, 401),
         "模型配置不可用，请检查后重试。"},
        {provider("DeepSeek stream timed out: no end after 5 ms", ProviderFailureKind::timeout),
         "生成超时，可能是网络不稳定。请稍后重新发送消息。"},
        {provider("DeepSeek API request failed: refused", ProviderFailureKind::connection),
         "网络连接失败，请检查网络后重试。"},
        {std::make_exception_ptr(framework::DriskDioException(
             "POST", QUrl("http://127.0.0.1/v1/chat/completions"), QStringLiteral("stalled"),
             framework::DioExceptionType::receiveTimeout)),
         "生成超时，可能是网络不稳定。请稍后重新发送消息。"},
        {provider("Model qwen-1500b not found", ProviderFailureKind::response),
         "生成失败，请稍后重试。"},
        {std::make_exception_ptr(std::runtime_error("boom")), "生成失败，请稍后重试。"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(velmora::ExecutionStore::_friendlyGenerationError(c.failure),
                  QString::fromUtf8(c.notice))
            << framework::errorText(c.failure).toStdString();
    }
}

}  // namespace
