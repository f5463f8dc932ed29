#include "devserver/llm_zareve_bench_turn.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSet>

#include "devserver/llm_turn_chunks.h"

namespace devserver {

namespace {

const QString kSearchTool = QStringLiteral("zareve_search_sources");
const QString kFetchTool = QStringLiteral("zareve_fetch_source");
const QString kRecordTool = QStringLiteral("zareve_record_production_page");
const QString kDeliverTool = QStringLiteral("deliver_zareve_draft");
const char* const kQuery = "hypertension guideline";
const char* const kProvider = "europepmc";
constexpr int kPageSize = 4;

struct BenchCall {
    QString id;
    QString name;
    Json arguments;
};

// The conversation since the last user message: each assistant round of calls, and the results.
struct BenchHistory {
    QList<QList<BenchCall>> rounds;
    QHash<QString, Json> results;
};

// The member `key` of `value`, null when `value` is no object or lacks it.
Json fieldOf(const Json& value, const char* key) {
    if (!value.is_object()) return Json();
    const auto found = value.find(key);
    return found == value.end() ? Json() : *found;
}

Json parsedContent(const Json& content) {
    if (content.is_string())
        return framework::json::tryParse(QByteArray::fromStdString(content.get<std::string>()))
            .value_or(Json());
    return content.is_object() ? content : Json();
}

std::optional<BenchHistory> historyOf(const Json& messages) {
    qsizetype start = -1;
    for (qsizetype i = 0; i < qsizetype(messages.size()); ++i) {
        const Json& message = messages[i];
        if (message.is_object() && message.value("role", Json()) == "user") start = i;
    }
    if (start < 0) return std::nullopt;
    BenchHistory history;
    for (qsizetype i = start + 1; i < qsizetype(messages.size()); ++i) {
        const Json& message = messages[i];
        if (!message.is_object()) continue;
        const Json role = message.value("role", Json());
        if (role == "assistant" && message.value("tool_calls", Json()).is_array()) {
            QList<BenchCall> round;
            for (const Json& call : message["tool_calls"]) {
                if (!call.is_object() || !call.value("function", Json()).is_object()) continue;
                const Json& function = call["function"];
                round.append({QString::fromStdString(call.value("id", std::string())),
                              QString::fromStdString(function.value("name", std::string())),
                              parsedContent(function.value("arguments", Json()))});
            }
            if (!round.isEmpty()) history.rounds.append(round);
        } else if (role == "tool") {
            history.results.insert(QString::fromStdString(message.value("tool_call_id", "")),
                                   parsedContent(message.value("content", Json())));
        }
    }
    return history;
}

LlmReply callRound(const QString& lead, const QList<BenchCall>& calls) {
    QList<QByteArray> events = {turnChunk(Json{{"content", lead.toStdString()}})};
    for (int i = 0; i < calls.size(); ++i)
        events.append(turnCallChunk(i, calls[i].id, calls[i].name, calls[i].arguments));
    events.append(turnChunk(Json::object(), "tool_calls"));
    return LlmReply::events(events, true, 15);
}

LlmReply answer(const QString& text) {
    QList<QByteArray> events = turnTextChunks(text, 12);
    events.append(turnChunk(Json::object(), "stop"));
    return LlmReply::events(events, true, 15);
}

LlmReply searchRound(int page, const Json& cursor) {
    const Json arguments{{"providerId", kProvider}, {"query", kQuery},        {"limit", kPageSize},
                         {"cursor", cursor},        {"freshness", "noLimit"}, {"site", nullptr}};
    return callRound(page == 1 ? QStringLiteral("我先检索 Europe PMC 上的高血压指南与共识。")
                               : QStringLiteral("继续检索下一页。"),
                     {{QStringLiteral("call_zareve_search_%1").arg(page), kSearchTool, arguments}});
}

// The rounds of one tool, in order.
QList<const QList<BenchCall>*> roundsOf(const BenchHistory& history, const QString& tool) {
    QList<const QList<BenchCall>*> found;
    for (const QList<BenchCall>& round : history.rounds) {
        if (round.first().name == tool) found.append(&round);
    }
    return found;
}

// Every fetched source of the conversation, once each, in fetch order.
QList<Json> fetchedSources(const BenchHistory& history, const QList<BenchCall>& round) {
    QList<Json> sources;
    for (const BenchCall& call : round) {
        const Json result = history.results.value(call.id);
        if (result.is_object() && result.value("artifact", Json()).is_object() &&
            result.value("batchId", Json()).is_string())
            sources.append(result);
    }
    return sources;
}

LlmReply recordRound(const BenchHistory& history, const QList<BenchCall>& fetches) {
    const auto searches = roundsOf(history, kSearchTool);
    const Json page = history.results.value(searches.last()->first().id);
    const Json items = fieldOf(page, "items");
    const qint64 discovered = items.is_array() ? qint64(items.size()) : 0;
    Json refs = Json::array();
    for (const Json& source : fetchedSources(history, fetches)) refs.push_back(source["artifact"]);
    const qint64 accepted = qint64(refs.size());
    const Json arguments{
        {"queryKey", kQuery},
        {"providerId", kProvider},
        {"page", searches.size()},
        {"discovered", discovered},
        {"accepted", accepted},
        {"rejected", std::max<qint64>(0, discovered - accepted)},
        {"modelRelevanceSummary", "本页候选均为高血压诊疗指南或专家共识，已逐条取回并收录。"},
        {"hasNextPage", fieldOf(page, "nextCursor").is_string()},
        {"acceptedSourceRefs", refs}};
    return callRound(
        QStringLiteral("已取回本页来源，现在记录检索批次。"),
        {{QStringLiteral("call_zareve_record_%1").arg(searches.size()), kRecordTool, arguments}});
}

LlmReply deliverRound(const BenchHistory& history) {
    Json evidence = Json::array();
    Json sourceIds = Json::array();
    QSet<QString> seen;
    QCryptographicHash digest(QCryptographicHash::Sha256);
    for (const QList<BenchCall>* round : roundsOf(history, kFetchTool)) {
        for (const Json& source : fetchedSources(history, *round)) {
            const QString id = QString::fromStdString(source["artifact"].value("id", ""));
            if (id.isEmpty() || seen.contains(id)) continue;
            seen.insert(id);
            const std::string checksum = source["artifact"].value("digest", "");
            digest.addData(QByteArray::fromStdString(checksum));
            evidence.push_back({{"sourceId", id.toStdString()},
                                {"batchId", source["batchId"]},
                                {"checksum", checksum},
                                {"locator", source.value("locator", std::string("unknown"))},
                                {"availability", source.value("availability", "metadata_only")}});
            sourceIds.push_back(id.toStdString());
        }
    }
    // An atomic resource must name its action.
    const Json payload{
        {"action", "按指南确认高血压诊断与分级，并据此确定生活方式干预和起始药物治疗。"},
        {"summary", "成人高血压的诊断、分级与初始治疗要点，依据本批次收录的指南与共识整理。"},
        {"recommendations", Json::array({"诊室血压 ≥140/90 mmHg 且经重复测量确认后诊断高血压。",
                                         "生活方式干预贯穿全程；中高危患者同时起始药物治疗。"})}};
    const Json delivery{
        {"schemaVersion", "zareve-authoring-delivery/v1"},
        {"draftId", "draft-hypertension-guidelines"},
        {"baseRevision", 0},
        {"inputDigest", "sha256:" + digest.result().toHex().toStdString()},
        {"specialtyProfile", "cardiology"},
        {"evidenceRefs", evidence},
        {"resources",
         Json::array({Json{{"resourceId", "guideline.hypertension.adult"},
                           {"resourceType", "atomic"},
                           {"name", "成人高血压诊疗指南要点"},
                           {"origin", "model"},
                           {"payload", payload},
                           {"sourceRefs", sourceIds},
                           {"uncertainties", Json::array({"部分来源仅有元数据。"})}}})},
        {"relations", Json::array()},
        {"diagnostics", Json::array()}};
    return callRound(QStringLiteral("来源已收集完毕，现在交付本地草稿。"),
                     {{QStringLiteral("call_zareve_deliver"), kDeliverTool, delivery}});
}

LlmReply afterSearch(const BenchHistory& history, const QList<BenchCall>& round) {
    const Json page = history.results.value(round.first().id);
    const Json items = fieldOf(page, "items");
    QList<BenchCall> fetches;
    if (!items.is_array())
        return answer(QStringLiteral("检索没有返回可用的候选来源，本次未交付草稿。"));
    const int searchNumber = int(roundsOf(history, kSearchTool).size());
    for (const Json& item : items) {
        if (!item.is_object() || !item.value("hitId", Json()).is_string()) continue;
        fetches.append(
            {QStringLiteral("call_zareve_fetch_%1_%2").arg(searchNumber).arg(fetches.size()),
             kFetchTool,
             Json{{"providerId", item.value("providerId", kProvider)}, {"hitId", item["hitId"]}}});
    }
    if (fetches.isEmpty())
        return answer(QStringLiteral("检索没有返回可用的候选来源，本次未交付草稿。"));
    return callRound(QStringLiteral("检索到候选来源，逐条取回。"), fetches);
}

LlmReply afterRecord(const BenchHistory& history, const QList<BenchCall>& round) {
    const Json recorded = history.results.value(round.first().id);
    if (!recorded.is_object() || !recorded.contains("nextAction"))
        return answer(QStringLiteral("检索批次未能记录，本次未交付草稿。"));
    if (recorded.value("collectionComplete", false) == true) return deliverRound(history);
    const auto searches = roundsOf(history, kSearchTool);
    const Json cursor = fieldOf(history.results.value(searches.last()->first().id), "nextCursor");
    if (recorded["nextAction"] == "nextPage" && cursor.is_string())
        return searchRound(int(searches.size()) + 1, cursor);
    return answer(QStringLiteral("检索批次要求 %1，本次未交付草稿。")
                      .arg(QString::fromStdString(recorded["nextAction"].dump())));
}

}  // namespace

std::optional<LlmReply> zareveBenchTurn(const Json& messages) {
    const std::optional<BenchHistory> history = historyOf(messages);
    if (!history) return std::nullopt;
    if (history->rounds.isEmpty()) return searchRound(1, nullptr);
    const QList<BenchCall>& last = history->rounds.last();
    for (const BenchCall& call : last) {
        if (!history->results.contains(call.id)) return std::nullopt;
    }
    const QString& tool = last.first().name;
    if (tool == kSearchTool) return afterSearch(*history, last);
    if (tool == kFetchTool) return recordRound(*history, last);
    if (tool == kRecordTool) return afterRecord(*history, last);
    if (tool == kDeliverTool) {
        const Json delivered = history->results.value(last.first().id);
        if (fieldOf(delivered, "saved") == false)
            return answer(QStringLiteral("草稿已交付，可以在「产出物」中查看、保存并同步。"));
        return answer(QStringLiteral("草稿未能打开，请查看时间线中的交付结果。"));
    }
    return answer(QStringLiteral("本轮已结束。"));
}

}  // namespace devserver
