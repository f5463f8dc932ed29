#pragma once

#include <QCoroTask>
#include <optional>

#include "framework/data/network/http/base_api.h"
#include "framework/models/page_result.h"
#include "models/research/user_session.h"

namespace models {

// The arguments of SessionApi::saveSession.
struct SessionSaveRequest {
    QString detail;  // JSON object text
    qint64 id = -1;  // the server record, -1 for none yet
    qint64 keyId = 0;
    QString message;
    QString model;
    QString prompts;  // JSON array text
    QString title;
    qint64 twinId = -1;
    qint64 userId = -1;
    QString uuid;
};

// Stored conversations. The page query and the save report a failure through onError and throw
// it again; the fetches and the deletion report it and answer none or false instead.
class SessionApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    static constexpr int kPageSize = 20;
    // The kind under which the agent chats store their sessions.
    static constexpr int kAgentChatTableType = 43;

    // True when the prompts text is a JSON array holding a "user" or "assistant" object whose
    // content is not blank; false for anything else, malformed text included.
    static bool holdsConversation(const QString& prompts);
    // The detail as compact JSON object text with a non-empty "uuid" (set to `uuid` when absent,
    // null or empty, as the last key). Text that is not a JSON object becomes {"uuid": uuid}.
    // Throws JsonTypeError when "uuid" is neither a text nor null.
    static QString normalizedDetail(const QString& detail, const QString& uuid);

    // Sends nothing and answers an empty object when the prompts hold no conversation
    // (holdsConversation); otherwise stores the session under table type 43 and the edition's
    // product line and answers the reply's data object (empty when absent or null).
    QCoro::Task<framework::Json> saveSession(SessionSaveRequest request);

    QCoro::Task<framework::PageResult<UserSession>> querySessionPage(qint64 userId, qint64 twinId,
                                                                     int current, int tableType);
    // None when the reply's data is null.
    QCoro::Task<std::optional<UserSession>> querySessionById(qint64 id);
    // None when the reply's data is null.
    QCoro::Task<std::optional<UserSession>> querySessionByUuid(qint64 userId, qint64 twinId,
                                                               QString uuid);
    // True only when the reply's top-level "success" is true.
    QCoro::Task<bool> deleteSessionById(qint64 id);

private:
    QCoro::Task<std::optional<UserSession>> querySession(QString path);
};

}  // namespace models
