#include "devserver/llm_default_turn.h"

#include <QSet>

#include "devserver/llm_turn_chunks.h"
#include "devserver/llm_zareve_bench_turn.h"

namespace devserver {

namespace {

const char* const kDefaultAnswer =
    "已查看工作区并记下两项待办。\n\n"
    "| 项目 | 说明 |\n"
    "| --- | --- |\n"
    "| 工作区 | 已列出全部文件 |\n"
    "| 待办 | 新增 2 项草稿，等待确认 |\n\n"
    "样本均值按下式计算：\n\n"
    "\\[ \\bar{x} = \\frac{1}{n}\\sum_{i=1}^{n} x_i \\]\n";

QSet<QString> offeredTools(const Json& body) {
    QSet<QString> names;
    const Json tools = body.value("tools", Json::array());
    if (!tools.is_array()) return names;
    for (const Json& tool : tools) {
        if (!tool.is_object() || !tool.contains("function") || !tool["function"].is_object())
            continue;
        const Json name = tool["function"].value("name", Json());
        if (name.is_string()) names.insert(QString::fromStdString(name.get<std::string>()));
    }
    return names;
}

// The three-card form the card-workflow bench's scripted agent delivers.
Json creativeForm() {
    const Json options = Json::array({Json{{"text", "很好"}, {"value", "good"}},
                                      Json{{"text", "一般"}, {"value", "fair"}},
                                      Json{{"text", "较差"}, {"value", "poor"}}});
    return Json{
        {"version", "creative-spec/v1"},
        {"title", "睡眠情况小调查"},
        {"scenario", "research"},
        {"intent", "collect"},
        {"estimatedMinutes", 2},
        {"cards",
         Json::array({Json{{"cardKey", "intro"},
                           {"kind", "TEXT"},
                           {"content", "下面有一个关于睡眠的问题。"}},
                      Json{{"cardKey", "sleep"},
                           {"kind", "SINGLE_SELECT"},
                           {"content", "最近一周睡得怎么样？"},
                           {"dataKey", "sleep_quality"},
                           {"required", true},
                           {"options", options}},
                      Json{{"cardKey", "end"}, {"kind", "END"}, {"content", "感谢参与。"}}})},
        {"safety",
         {{"riskLevel", "LOW"}, {"requiresReview", false}, {"requiresHumanEscalation", false}}}};
}

// The card-workflow bench's turn: validate the form, then render it, then say so.
std::optional<LlmReply> creativeBenchTurn(const Json& last) {
    const Json role = last.value("role", Json());
    const Json callId = last.value("tool_call_id", Json());
    QList<QByteArray> events;
    if (role == "user") {
        events = {
            turnChunk(Json{{"content", "我先校验这份表单。"}}),
            turnCallChunk(0, "call_creative_validate", QStringLiteral("validate_creative_spec"),
                          Json{{"spec", creativeForm()}})};
    } else if (role == "tool" && callId == "call_creative_validate") {
        events = {
            turnChunk(Json{{"content", "校验通过，现在交付本地草稿。"}}),
            turnCallChunk(0, "call_creative_render", QStringLiteral("render_creative_artifact"),
                          Json{{"spec", creativeForm()}})};
    } else if (role == "tool") {
        events = turnTextChunks(QStringLiteral("表单草稿已交付，可以在右侧预览。"), 12);
        events.append(turnChunk(Json::object(), "stop"));
        return LlmReply::events(events, true, 15);
    } else {
        return std::nullopt;
    }
    events.append(turnChunk(Json::object(), "tool_calls"));
    return LlmReply::events(events, true, 15);
}

// The research bench's turn: profile the synced batches, then deliver a bar chart of what the
// profile found, then say so. The chart's numbers are the seeded heart rates' range.
std::optional<LlmReply> scholarBenchTurn(const Json& last) {
    const Json role = last.value("role", Json());
    const Json callId = last.value("tool_call_id", Json());
    QList<QByteArray> events;
    if (role == "user") {
        events = {
            turnChunk(Json{{"content", "我先查看已同步批次的数据概况。"}}),
            turnCallChunk(0, "call_scholar_profile", QStringLiteral("scholar_dataset_profile"),
                          Json{{"groupId", 7}, {"subjectId", 5}})};
    } else if (role == "tool" && callId == "call_scholar_profile") {
        const Json chart{
            {"type", "bar"},
            {"title", "心率分布"},
            {"xAxis", {{"label", "心率区间"}}},
            {"yAxis", {{"label", "次数"}}},
            {"series",
             Json::array({Json{{"name", "张晓明"},
                               {"data", Json::array({Json{{"x", "60–64"}, {"y", 1}},
                                                     Json{{"x", "65–69"}, {"y", 1}},
                                                     Json{{"x", "70–74"}, {"y", 1}},
                                                     Json{{"x", "75–80"}, {"y", 2}}})}}})}};
        const Json delivery{{"schemaVersion", "1.0"},
                            {"stage", "scholar"},
                            {"agentId", "scholar-coordinator"},
                            {"status", "draft"},
                            {"structuredData",
                             {{"artifactType", "chart_spec"},
                              {"title", "心率分布"},
                              {"format", "json"},
                              {"content", chart.dump()}}}};
        events = {turnChunk(Json{{"content", "概况已读取，现在交付一张柱状图草稿。"}}),
                  turnCallChunk(0, "call_scholar_deliver",
                                QStringLiteral("deliver_scholar_artifact"), delivery)};
    } else if (role == "tool") {
        events = turnTextChunks(QStringLiteral("图表草稿已交付，可以在预览中查看并保存。"), 12);
        events.append(turnChunk(Json::object(), "stop"));
        return LlmReply::events(events, true, 15);
    } else {
        return std::nullopt;
    }
    events.append(turnChunk(Json::object(), "tool_calls"));
    return LlmReply::events(events, true, 15);
}

}  // namespace

std::optional<LlmReply> defaultChatTurn(const Json& body) {
    if (!body.is_object()) return std::nullopt;
    const Json messages = body.value("messages", Json::array());
    if (!messages.is_array() || messages.empty() || !messages.back().is_object())
        return std::nullopt;
    const QSet<QString> tools = offeredTools(body);
    if (tools.contains(QStringLiteral("render_creative_artifact")) &&
        tools.contains(QStringLiteral("validate_creative_spec"))) {
        return creativeBenchTurn(messages.back());
    }
    if (tools.contains(QStringLiteral("zareve_record_production_page")) &&
        tools.contains(QStringLiteral("deliver_zareve_draft"))) {
        return zareveBenchTurn(messages);
    }
    if (tools.contains(QStringLiteral("scholar_dataset_profile")) &&
        tools.contains(QStringLiteral("deliver_scholar_artifact"))) {
        return scholarBenchTurn(messages.back());
    }
    QString lister;
    for (const char* name : {"glob", "list_directory", "ls"}) {
        if (tools.contains(QLatin1String(name))) {
            lister = QLatin1String(name);
            break;
        }
    }
    const bool todo = tools.contains(QStringLiteral("todowrite"));
    if (lister.isEmpty() && !todo) return std::nullopt;

    const Json role = messages.back().value("role", Json());
    if (role == "tool") {
        QList<QByteArray> events = turnTextChunks(QString::fromUtf8(kDefaultAnswer), 12);
        events.append(turnChunk(Json::object(), "stop"));
        return LlmReply::events(events, true, 15);
    }
    if (role != "user") return std::nullopt;
    QList<QByteArray> events = {
        turnChunk(Json{{"content", "我先查看工作区，并把接下来的事项记为待办。"}})};
    int index = 0;
    if (!lister.isEmpty()) {
        const Json arguments =
            lister == QLatin1String("glob") ? Json{{"pattern", "**/*"}} : Json{{"path", "."}};
        events.append(turnCallChunk(index++, "call_default_list", lister, arguments));
    }
    if (todo) {
        const Json operations = Json::array(
            {Json{{"action", "add"}, {"content", "整理工作区文件清单"}, {"priority", "normal"}},
             Json{{"action", "add"}, {"content", "核对数据表与计算公式"}, {"priority", "high"}}});
        events.append(turnCallChunk(index++, "call_default_todo", QStringLiteral("todowrite"),
                                    Json{{"operations", operations}}));
    }
    events.append(turnChunk(Json::object(), "tool_calls"));
    return LlmReply::events(events, true, 15);
}

}  // namespace devserver
