#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "velmora/records/chat_message.h"

namespace velmora {

// One compaction: the new history (the summary followed by the kept recent messages) and what
// it saved.
struct CompactResult {
    QList<ChatMessage> compactedMessages;
    qint64 tokensBefore = 0;
    qint64 tokensAfter = 0;
    qint64 messagesBefore = 0;
    qint64 messagesAfter = 0;
    bool usedLlm = false;
    QDateTime compactedAt;

    // (before − after) ÷ before × 100; 0 when nothing was counted before.
    double compressionPercent() const;
    // The multi-line report of the compaction log line.
    QString toFormattedString() const;
    // "CompactResult(tokensBefore: …, tokensAfter: …, saved: … (…%), messages: … → …, usedLlm: …)".
    QString toString() const;

    bool operator==(const CompactResult&) const = default;
};

}  // namespace velmora
