#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/research/user_session.h"
#include "velmora/core/session/session.h"

namespace velmora {

// The server's form of a local chat session: the prompts text, the final message, the key id and
// the detail document written into a server record, and the way back from a server record.
// Only "user" and "assistant" messages travel. Pure functions; any thread.
class ServerSessionCodec {
public:
    static constexpr int kPromptCharacters = 8000;
    static constexpr int kFinalMessageCharacters = 500;

    // JSON array text of {"role", "content"} per conversation message, contents longer than
    // 8000 characters cut to 8000 followed by "...".
    static QString promptsText(const Session& session);
    // The content of the last "assistant" message (empty without one), cut to 500 characters
    // followed by "..." when longer.
    static QString finalMessage(const Session& session);
    // An explicit key id above 0; for table type 43 else the sandbox configuration's "murnId"
    // (an integer or integer text above 0); else the explicit one when given; else 0.
    static qint64 resolveKeyId(const Session& session, std::optional<qint64> explicitKeyId,
                               int tableType);
    // The detail document, keys in their fixed order; the bizType, murnId and deviceId keys only
    // for table type 43.
    static framework::Json detailDocument(const Session& session, int tableType);
    // The record listed for a local session.
    static models::UserSession toUserSession(const Session& session, int tableType,
                                             std::optional<qint64> explicitKeyId);
    // The session a server record describes, under `uuid`. Messages that cannot be decoded give
    // none (with a warning). Throws JsonDecodeError when the detail's "product",
    // "workspacePath", "currentAgentId", "currentModelId" or fallback "bizType", "murnId",
    // "deviceId" hold another JSON type than this codec writes.
    static Session toSession(const models::UserSession& record, const QString& uuid);
    // Drops, with a warning, the workspace path and every attachment "localPath", "sourcePath"
    // and "thumbnailPath" that does not resolve (links followed) inside `accountDir`.
    static void confineToAccount(Session& session, const QString& accountDir);
};

}  // namespace velmora
