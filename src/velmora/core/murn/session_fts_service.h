#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

namespace velmora {

// The personal agents' full-text chat history, as the conversation loop uses it: a session per
// chat, the "<memory-context>" block of earlier sessions related to a text, and one stored
// message per call. UI thread only.
class SessionFTSService {
public:
    virtual ~SessionFTSService() = default;

    // A new full-text session of the personal agent; failures propagate.
    virtual QCoro::Task<QString> getOrCreateSessionId(QString murnId) = 0;
    // The block of at most `limit` earlier sessions (never `excludeSessionId`) related to the
    // query; empty when none is. Never fails.
    virtual QCoro::Task<QString> searchExperienceBlock(QString murnId, QString query, int limit,
                                                       std::optional<QString> excludeSessionId) = 0;
    // Stores one message; a failure propagates, with a text for the user that names the cause
    // (a full disk, a folder that cannot be written) when the storage is at fault.
    virtual QCoro::Task<> writeMessage(QString murnId, QString content, QString role,
                                       QString sessionId) = 0;
};

}  // namespace velmora
