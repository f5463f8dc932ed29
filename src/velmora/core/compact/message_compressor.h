#pragma once

#include <QList>
#include <QString>
#include <chrono>

#include "velmora/core/session/session_message.h"

namespace velmora {

// The static summary of a conversation: counts, the first short questions, the tools used and
// the time range, as one system message.
class MessageCompressor {
public:
    // Any non-empty history becomes one "system" message holding its summary; an empty one is
    // returned as it is.
    static QList<SessionMessage> compressSessionMessages(const QList<SessionMessage>& messages);

    // "2h 5m", "1m 30s", "59s": the largest units with their remainders.
    static QString _formatDuration(std::chrono::milliseconds duration);
    static QString _generateSummary(const QList<SessionMessage>& messages);

private:
    static QList<SessionMessage> _doCompress(const QList<SessionMessage>& messages);
    static QString _generateId();
};

}  // namespace velmora
