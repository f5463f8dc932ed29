#include "velmora/stores/server_session_codec.h"

#include <QDateTime>
#include <QList>
#include <QLoggingCategory>
#include <exception>

#include "models/api/session_api.h"
#include "velmora/core/path/path_confinement.h"
#include "velmora/stores/store_logging.h"

namespace velmora {

namespace {

using framework::Json;
namespace sessionjson = framework::json;

bool isConversationRole(const QString& role) { return role == u"user" || role == u"assistant"; }

QString cutText(const QString& text, int limit) {
    return text.size() > limit ? text.left(limit) + QStringLiteral("...") : text;
}

// A non-empty text under `key` of the object, else none.
std::optional<QString> nonEmptyText(const Json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    QString text = framework::json::utf8Text(it->get<std::string>());
    if (text.isEmpty()) return std::nullopt;
    return text;
}

bool encodes(const Json& value) {
    try {
        (void)value.dump();
        return true;
    } catch (const Json::exception&) {
        return false;
    }
}

// A member of a message's metadata, parts or tool calls nests one level below its field.
bool fitsTheServerCopy(const Json& member, const SessionMessage& m, const QString& what) {
    if (sessionjson::nestingOf(member) < kMessageFieldNesting) return true;
    qCWarning(lcVelmoraStore).noquote()
        << QStringLiteral(
               "Left out of the server copy of message %1: %2 nested deeper than %3 "
               "levels")
               .arg(m.id, what)
               .arg(sessionjson::kMaxNesting);
    return false;
}

// The metadata keys that the detail reads back; a deeper key is left out, its siblings kept.
Json fittingMetadata(const Json& metadata, const SessionMessage& m) {
    Json kept = Json::object();
    for (auto it = metadata.begin(); it != metadata.end(); ++it) {
        const QString what =
            QStringLiteral("metadata key \"") + sessionjson::utf8Text(it.key()) + u'"';
        if (fitsTheServerCopy(it.value(), m, what)) kept[it.key()] = it.value();
    }
    return kept;
}

Json fittingList(const QList<Json>& list, const SessionMessage& m, const char* field) {
    Json kept = Json::array();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString what = QStringLiteral("%1 entry %2").arg(QLatin1String(field)).arg(i);
        if (fitsTheServerCopy(list[i], m, what)) kept.push_back(list[i]);
    }
    return kept;
}

Json messageState(const SessionMessage& m) {
    Json state = Json::object();
    const Json metadata =
        m.metadata && m.metadata->is_object() ? fittingMetadata(*m.metadata, m) : Json::object();
    const bool hasMetadata = !metadata.empty();
    if (hasMetadata) state["metadata"] = metadata;
    if (m.toolCalls && !m.toolCalls->isEmpty()) {
        state["toolCalls"] = fittingList(*m.toolCalls, m, "toolCalls");
    }
    if (m.toolCallId && !m.toolCallId->isEmpty()) state["toolCallId"] = *m.toolCallId;
    if (m.parts && !m.parts->isEmpty()) state["parts"] = fittingList(*m.parts, m, "parts");
    if (m.reasoningContent && !m.reasoningContent->isEmpty()) {
        state["reasoningContent"] = *m.reasoningContent;
    }
    if (m.isStreaming) state["isStreaming"] = true;
    if (m.isThinking) state["isThinking"] = true;
    if (encodes(state)) return state;
    state.erase("parts");
    if (encodes(state)) return state;
    Json fallback = Json::object();
    if (hasMetadata) fallback["metadata"] = metadata;
    return fallback;
}

// The detail text as an object; empty, malformed (warned), too deep (warned) or not an object
// give {}.
Json decodedDetail(const QString& text) {
    if (text.isEmpty()) return Json::object();
    const QByteArray utf8 = text.toUtf8();
    std::optional<Json> decoded = sessionjson::tryParse(utf8);
    if (!decoded) {
        qCWarning(lcVelmoraStore).noquote()
            << QStringLiteral("Failed to decode session detail: ") + sessionjson::parseError(utf8);
    }
    if (!decoded || !decoded->is_object()) return Json::object();
    return std::move(*decoded);
}

std::optional<Json> restoredSandboxConfig(const Json& detail) {
    if (const auto it = detail.find("sandboxConfig"); it != detail.end() && it->is_object()) {
        return *it;
    }
    Json config = Json::object();
    for (const char* key : {"bizType", "murnId", "deviceId"}) {
        const std::optional<QString> text = sessionjson::optString(detail, key);
        if (text && !text->isEmpty()) config[key] = *text;
    }
    if (config.empty()) return std::nullopt;
    return config;
}

QList<SessionMessage> restoredMessages(const models::UserSession& record, const Json& detail,
                                       const QDateTime& base) {
    QList<SessionMessage> messages;
    if (record.prompts.isEmpty()) return messages;
    try {
        const Json prompts = sessionjson::parse(record.prompts);
        sessionjson::checkNestingOf(prompts, "prompts");
        if (!prompts.is_array()) throw framework::JsonTypeError("prompts", "not an array");
        const Json* ids = sessionjson::optArray(detail, "messageIds");
        QList<const Json*> states;
        if (const Json* all = sessionjson::optArray(detail, "messageState")) {
            for (const Json& state : *all) {
                if (state.is_object()) states.append(&state);
            }
        }
        for (std::size_t i = 0; i < prompts.size(); ++i) {
            const Json& entry = prompts[i];
            sessionjson::expectObject(entry, "prompts");
            const Json* idEntry = ids && i < ids->size() ? &(*ids)[i] : nullptr;
            SessionMessage m;
            const std::optional<QString> id =
                idEntry ? sessionjson::optString(*idEntry, "id") : std::nullopt;
            m.id = id ? *id : QString::number(base.toMSecsSinceEpoch()) + u'_' + QString::number(i);
            m.role = sessionjson::optString(entry, "role").value_or(QStringLiteral("user"));
            m.content = sessionjson::optString(entry, "content").value_or(QString());
            m.timestamp =
                idEntry ? QDateTime::fromMSecsSinceEpoch(sessionjson::requireInt(*idEntry, "ts"))
                        : base.addSecs(static_cast<qint64>(i));
            if (i < static_cast<std::size_t>(states.size())) {
                const Json& state = *states[static_cast<qsizetype>(i)];
                if (const Json* metadata = sessionjson::optObject(state, "metadata")) {
                    m.metadata = *metadata;
                }
                if (const Json* calls = sessionjson::optArray(state, "toolCalls")) {
                    QList<Json> objects;
                    for (const Json& call : *calls) {
                        if (call.is_object()) objects.append(call);
                    }
                    m.toolCalls = objects;
                }
                m.toolCallId = sessionjson::optString(state, "toolCallId");
                if (const Json* parts = sessionjson::optArray(state, "parts")) {
                    m.parts = QList<Json>(parts->begin(), parts->end());
                }
                m.reasoningContent = sessionjson::optString(state, "reasoningContent");
                m.isStreaming = sessionjson::optBool(state, "isStreaming").value_or(false);
                m.isThinking = sessionjson::optBool(state, "isThinking").value_or(false);
            }
            messages.append(std::move(m));
        }
    } catch (const std::exception& e) {
        qCWarning(lcVelmoraStore).noquote()
            << QStringLiteral("Failed to decode session messages: ") + QString::fromUtf8(e.what());
        return {};
    }
    return messages;
}

// Drops each path key of the attachment entries in `list` that leaves the account directory.
void confineAttachments(Json* list, const QString& accountDir) {
    if (!list || !list->is_array()) return;
    for (Json& entry : *list) {
        if (!entry.is_object()) continue;
        for (const char* key : {"localPath", "sourcePath", "thumbnailPath"}) {
            const auto it = entry.find(key);
            if (it == entry.end() || it->is_null()) continue;
            if (it->is_string()) {
                const QString path = framework::json::utf8Text(it->get<std::string>());
                if (path.isEmpty() || isConfinedTo(path, accountDir)) continue;
            }
            entry.erase(key);
            qCWarning(lcVelmoraStore).noquote()
                << QStringLiteral(
                       "Dropped a restored attachment path outside the account "
                       "directory: ") +
                       QLatin1String(key);
        }
    }
}

Json* attachmentList(Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_array() ? &*it : nullptr;
}

}  // namespace

QString ServerSessionCodec::promptsText(const Session& session) {
    Json prompts = Json::array();
    for (const SessionMessage& m : session.messages) {
        if (!isConversationRole(m.role)) continue;
        prompts.push_back(
            Json{{"role", m.role}, {"content", cutText(m.content, kPromptCharacters)}});
    }
    return sessionjson::dump(prompts);
}

QString ServerSessionCodec::finalMessage(const Session& session) {
    for (auto it = session.messages.crbegin(); it != session.messages.crend(); ++it) {
        if (it->role == u"assistant") return cutText(it->content, kFinalMessageCharacters);
    }
    return QString();
}

qint64 ServerSessionCodec::resolveKeyId(const Session& session, std::optional<qint64> explicitKeyId,
                                        int tableType) {
    if (explicitKeyId && *explicitKeyId > 0) return *explicitKeyId;
    if (tableType == models::SessionApi::kAgentChatTableType && session.sandboxConfig &&
        session.sandboxConfig->is_object()) {
        const auto it = session.sandboxConfig->find("murnId");
        if (it != session.sandboxConfig->end()) {
            if (it->is_number_integer() && it->get<qint64>() > 0) return it->get<qint64>();
            if (it->is_string()) {
                bool ok = false;
                const qint64 parsed =
                    QString::fromStdString(it->get<std::string>()).toLongLong(&ok);
                if (ok && parsed > 0) return parsed;
            }
        }
    }
    return explicitKeyId.value_or(0);
}

Json ServerSessionCodec::detailDocument(const Session& session, int tableType) {
    Json detail;
    detail["uuid"] = session.id;
    detail["product"] = session.product;
    detail["workspacePath"] = sessionjson::orNull(session.workspacePath);
    detail["currentAgentId"] = sessionjson::orNull(session.currentAgentId);
    detail["currentModelId"] = sessionjson::orNull(session.currentModelId);
    Json ids = Json::array();
    Json states = Json::array();
    for (const SessionMessage& m : session.messages) {
        if (!isConversationRole(m.role)) continue;
        ids.push_back(Json{{"id", m.id}, {"ts", m.timestamp.toMSecsSinceEpoch()}});
        states.push_back(messageState(m));
    }
    detail["messageIds"] = std::move(ids);
    detail["messageState"] = std::move(states);
    const Json config = session.sandboxConfig && session.sandboxConfig->is_object()
                            ? *session.sandboxConfig
                            : Json::object();
    if (sessionjson::nestingOf(config) >= sessionjson::kMaxNesting) {
        qCWarning(lcVelmoraStore).noquote()
            << QStringLiteral(
                   "Left out of the server copy of session %1: sandboxConfig nested "
                   "deeper than %2 levels")
                   .arg(session.id)
                   .arg(sessionjson::kMaxNesting);
    } else if (!config.empty()) {
        detail["sandboxConfig"] = config;
    }
    if (tableType == models::SessionApi::kAgentChatTableType) {
        detail["bizType"] = nonEmptyText(config, "bizType").value_or(QStringLiteral("murn"));
        if (const auto murnId = nonEmptyText(config, "murnId")) detail["murnId"] = *murnId;
        if (const auto deviceId = nonEmptyText(config, "deviceId")) detail["deviceId"] = *deviceId;
    }
    return detail;
}

models::UserSession ServerSessionCodec::toUserSession(const Session& session, int tableType,
                                                      std::optional<qint64> explicitKeyId) {
    models::UserSession record;
    record.uuid = session.id;
    record.title = session.title.isEmpty() ? QStringLiteral("未命名对话") : session.title;
    record.prompts = promptsText(session);
    record.message = finalMessage(session);
    record.model = session.currentModelId.value_or(QString());
    record.keyId = resolveKeyId(session, explicitKeyId, tableType);
    record.twinId = session.twinId;
    record.detail = sessionjson::dump(detailDocument(session, tableType));
    record.tableType = tableType;
    record.createTime = session.createdAt.toMSecsSinceEpoch();
    return record;
}

Session ServerSessionCodec::toSession(const models::UserSession& record, const QString& uuid) {
    const Json detail = decodedDetail(record.detail);
    const QDateTime base = QDateTime::fromMSecsSinceEpoch(record.createTime);
    Session session;
    session.sandboxConfig = restoredSandboxConfig(detail);
    session.messages = restoredMessages(record, detail, base);
    session.id = uuid;
    session.title = record.title;
    session.createdAt = base;
    session.updatedAt = QDateTime::currentDateTime();
    session.product = sessionjson::optInt(detail, "product").value_or(0);
    session.twinId = record.twinId;
    session.userId = record.userId;
    session.workspacePath = sessionjson::optString(detail, "workspacePath");
    session.currentAgentId = sessionjson::optString(detail, "currentAgentId");
    session.currentModelId = sessionjson::optString(detail, "currentModelId");
    return session;
}

void ServerSessionCodec::confineToAccount(Session& session, const QString& accountDir) {
    if (session.workspacePath && !isConfinedTo(*session.workspacePath, accountDir)) {
        session.workspacePath.reset();
        qCWarning(lcVelmoraStore)
            << "Dropped a restored workspace path outside the account directory";
    }
    for (SessionMessage& m : session.messages) {
        if (!m.metadata || !m.metadata->is_object()) continue;
        confineAttachments(attachmentList(*m.metadata, "attachments"), accountDir);
        const auto input = m.metadata->find("careMurnInput");
        if (input != m.metadata->end() && input->is_object()) {
            confineAttachments(attachmentList(*input, "attachments"), accountDir);
        }
    }
}

}  // namespace velmora
