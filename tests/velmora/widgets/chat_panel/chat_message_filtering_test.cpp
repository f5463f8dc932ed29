#include <gtest/gtest.h>

#include "velmora/records/chat_message.h"
#include "velmora/widgets/chat_panel/chat_message_tools.h"
#include "velmora/widgets/chat_panel/chat_panel_detail.h"

namespace {

using framework::Json;
namespace v = velmora;

v::ChatMessage message(const char* role, const char* content, const char* metadata = nullptr) {
    v::ChatMessage m;
    m.role = QString::fromUtf8(role);
    m.content = QString::fromUtf8(content);
    if (metadata) m.metadata = Json::parse(metadata);
    return m;
}

TEST(ChatMessageFiltering, WhichMessagesShow) {
    struct Row {
        const char* name;
        v::ChatMessage message;
        bool shown;
    };
    auto withToolCalls = message("assistant", "text");
    withToolCalls.toolCalls = QList<Json>{Json{{"id", "c"}}};
    auto onlyToolCalls = message("assistant", " ");
    onlyToolCalls.toolCalls = QList<Json>{Json{{"id", "c"}}};
    onlyToolCalls.isStreaming = true;
    auto emptyToolCalls = message("assistant", "text");
    emptyToolCalls.toolCalls = QList<Json>{};
    auto streaming = message("assistant", "");
    streaming.isStreaming = true;
    auto thinking = message("assistant", " ");
    thinking.isThinking = true;
    auto reasoning = message("assistant", "");
    reasoning.reasoningContent = QStringLiteral("why");
    auto emptyReasoning = message("assistant", "");
    emptyReasoning.reasoningContent = QString();
    auto parts = message("tool", "");
    parts.parts = QList<Json>{Json::object()};
    auto noParts = message("user", "");
    noParts.parts = QList<Json>{};
    auto streamingUser = message("user", "");
    streamingUser.isStreaming = true;
    auto otherThinking = message("critic", "");
    otherThinking.isThinking = true;
    const std::vector<Row> rows = {
        // The text written before a call stays; the call itself is the timeline's.
        {"assistant with text and tool calls", withToolCalls, true},
        {"assistant with tool calls and no text", onlyToolCalls, false},
        {"assistant with an empty tool-call list", emptyToolCalls, true},
        {"streaming assistant without text", streaming, true},
        {"thinking assistant", thinking, true},
        {"assistant with reasoning", reasoning, true},
        {"assistant with empty reasoning", emptyReasoning, false},
        {"blank assistant without metadata", message("assistant", " \n "), false},
        {"assistant with a scenario UI", message("assistant", "", R"({"scenarioUi":{}})"), true},
        {"assistant with a structured output",
         message("assistant", "", R"({"structuredOutput":1})"), true},
        {"assistant with a ui", message("assistant", "", R"({"ui":"x"})"), true},
        {"assistant with a null ui", message("assistant", "", R"({"ui":null})"), false},
        {"assistant with other metadata", message("assistant", "", R"({"x":1})"), false},
        {"system with text", message("system", "rules"), false},
        {"tool with text", message("tool", "out"), true},
        {"tool without text", message("tool", "  "), false},
        {"tool with parts", parts, true},
        {"user with text", message("user", "hi"), true},
        {"user without text or metadata", noParts, false},
        {"streaming user", streamingUser, true},
        {"user with care attachments",
         message("user", "", R"({"careMurnInput":{"attachments":[]}})"), true},
        {"user with care attachments that are no list",
         message("user", "", R"({"careMurnInput":{"attachments":{}}})"), false},
        {"user with care input that is no map",
         message("user", "", R"({"careMurnInput":[],"x":1})"), false},
        {"user with attachments", message("user", "", R"({"attachments":[{"name":"a"}]})"), true},
        {"hidden user with blank display",
         message("user", "hi", R"({"hiddenFromChat":true,"displayContent":" "})"), false},
        {"hidden user with display and text",
         message("user", "hi", R"({"hiddenFromChat":true,"displayContent":"shown"})"), true},
        {"hidden user with display and nothing else",
         message("user", "", R"({"hiddenFromChat":true,"displayContent":"shown"})"), false},
        {"hidden user with a number as display",
         message("user", "hi", R"({"hiddenFromChat":true,"displayContent":3})"), false},
        {"hidden assistant",
         message("assistant", "hi", R"({"hiddenFromChat":true,"displayContent":"x"})"), false},
        {"hidden flag that is no boolean",
         message("assistant", "hi", R"({"hiddenFromChat":"true"})"), true},
        {"another role with text", message("critic", "x"), true},
        {"another role thinking", otherThinking, true},
        {"another role empty", message("critic", ""), false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(v::isRenderableChatMessage(r.message), r.shown) << r.name;
    }
}

TEST(ChatMessageFiltering, TodoToolMessages) {
    struct Row {
        const char* content;
        const char* metadata;
        bool todo;
    };
    const std::vector<Row> rows = {
        {"x", R"({"kind":"todo"})", true},
        {"x", R"({"tool":"todowrite"})", true},
        {"x", R"({"tool":"todoread"})", true},
        {"x", R"({"tool":"grep","kind":"other"})", false},
        {"No todo items.", nullptr, true},
        {"No todo items. ", nullptr, false},
        {"Todo List (3)", nullptr, true},
        {" Todo List (3)", nullptr, false},
        {"Added todo item: a", nullptr, true},
        {"Updated todo item: a", nullptr, true},
        {"Deleted todo item: a", nullptr, true},
        {"Cleared 2 todo items", nullptr, true},
        {"Cleared the cache", nullptr, false},
        {"✅ Cleared 2 todo items", nullptr, false},
        {"  {\"item_count\": 2}", nullptr, true},
        {"{\"item_count_total\": 2}", nullptr, false},
        {"x {\"item_count\": 2}", nullptr, false},
        {"added todo item: a", nullptr, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(v::_isTodoToolMsg(message("tool", r.content, r.metadata)), r.todo) << r.content;
    }
}

// The JSON form is found wherever the key stands in a long output, among snake-case keys and
// quotes that nearly match, and at every alignment of the search's blocks.
TEST(ChatMessageFiltering, TodoJsonKeyAnywhereInALongOutput) {
    const QString filler = QStringLiteral(R"("item_id":"x_y","item_counts":"_count",)");
    for (int offset = 0; offset < 80; ++offset) {
        const QString before = QStringLiteral("{") + filler.repeated(40) + QString(offset, u' ');
        const QString after = filler.repeated(offset % 3) + QStringLiteral("\"z\":0}");
        const auto todo = [](const QString& content) {
            return v::_isTodoToolMsg(message("tool", content.toUtf8().constData(), nullptr));
        };
        EXPECT_TRUE(todo(before + QStringLiteral(R"("item_count":1,)") + after)) << offset;
        EXPECT_TRUE(todo(before + QStringLiteral(R"("item_count")"))) << offset;
        EXPECT_FALSE(todo(before + QStringLiteral(R"("item_coun":1,)") + after)) << offset;
        EXPECT_FALSE(todo(before + QStringLiteral(R"("item_count)"))) << offset;
    }
}

// Messages by a short code: u user, a assistant, t tool, d todo tool; ids are their positions.
QList<v::ChatMessage> messages(const char* codes) {
    QList<v::ChatMessage> list;
    for (const char* c = codes; *c; ++c) {
        const char* role = *c == 'u' ? "user" : *c == 'a' ? "assistant" : "tool";
        v::ChatMessage m = message(role, *c == 'd' ? "No todo items." : "out");
        m.id = QString::number(list.size());
        list.append(m);
    }
    return list;
}

// The items by a short code: S<id>, T<ids>, D.
QString shape(const QList<v::ChatListItem>& items) {
    QStringList parts;
    for (const auto& item : items) {
        if (const auto* single = std::get_if<v::SingleMessage>(&item)) {
            parts.append(u'S' + single->messageId);
        } else if (const auto* group = std::get_if<v::ToolGroup>(&item)) {
            parts.append(u'T' + group->messageIds.join(u','));
        } else {
            parts.append(QStringLiteral("D"));
        }
    }
    return parts.join(u' ');
}

TEST(ChatMessageGrouping, RunsOfToolMessagesAndOneTodoCardAfterTheLatestTodoRun) {
    struct Row {
        const char* codes;
        const char* items;
    };
    const std::vector<Row> rows = {
        {"", ""},
        {"ua", "S0 S1"},
        {"uttdutd", "S0 T1,2 S4 T5 D"},
        {"udd", "S0 D"},
        {"uddaddt", "S0 S3 T6 D"},
        {"ttatt", "T0,1 S2 T3,4"},
        {"dt", "T1 D"},
        // Three questions, each answered with the todo tools: the card stands at the third.
        {"udaudaudaa", "S0 S2 S3 S5 S6 D S8 S9"},
        // A later run without todo messages leaves the card where the last todo run put it.
        {"utdautau", "S0 T1 D S3 S4 T5 S6 S7"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(shape(v::_groupToolMessages(messages(r.codes))), QString::fromUtf8(r.items))
            << r.codes;
    }
}

TEST(ChatMessageGrouping, HiddenMessagesBetweenToolRunsDoNotSplitThem) {
    QList<v::ChatMessage> all = messages("uatat");
    for (const int row : {1, 3}) {
        all[row].content.clear();  // calls without text before them
        all[row].toolCalls = QList<Json>{Json::object()};
    }
    all.append(message("tool", "  "));
    QList<v::ChatMessage> renderable;
    for (const auto& m : all) {
        if (v::isRenderableChatMessage(m)) renderable.append(m);
    }
    EXPECT_EQ(shape(v::_groupToolMessages(renderable)), QStringLiteral("S0 T2,4"));
}

}  // namespace
