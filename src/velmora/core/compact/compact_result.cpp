#include "velmora/core/compact/compact_result.h"

#include "velmora/records/local_date_time.h"

namespace velmora {

double CompactResult::compressionPercent() const {
    if (tokensBefore == 0) return 0.0;
    return double(tokensBefore - tokensAfter) / double(tokensBefore) * 100.0;
}

QString CompactResult::toFormattedString() const {
    return QStringLiteral(
               "Compact Result:\n  Tokens: %1 → %2 (saved %3, %4%)\n"
               "  Messages: %5 → %6\n  Method: %7\n  Time: %8\n")
        .arg(QString::number(tokensBefore), QString::number(tokensAfter),
             QString::number(tokensBefore - tokensAfter),
             QString::number(compressionPercent(), 'f', 1), QString::number(messagesBefore),
             QString::number(messagesAfter),
             usedLlm ? QStringLiteral("LLM semantic") : QStringLiteral("Static summary (fallback)"),
             toIsoLocal(compactedAt));
}

QString CompactResult::toString() const {
    return QStringLiteral(
               "CompactResult(tokensBefore: %1, tokensAfter: %2, saved: %3 (%4%), "
               "messages: %5 → %6, usedLlm: %7)")
        .arg(QString::number(tokensBefore), QString::number(tokensAfter),
             QString::number(tokensBefore - tokensAfter),
             QString::number(compressionPercent(), 'f', 1), QString::number(messagesBefore),
             QString::number(messagesAfter),
             usedLlm ? QStringLiteral("true") : QStringLiteral("false"));
}

}  // namespace velmora
