#include "velmora/core/compact/message_compressor.h"

#include <QRegularExpression>
#include <QStringList>

#include "framework/core/clock.h"
#include "velmora/core/compact/compact_logging.h"
#include "velmora/core/compact/token_counter.h"
#include "velmora/records/local_date_time.h"

namespace velmora {

namespace {

constexpr qint64 kMaxTokens = 0;  // every non-empty history is compressed
constexpr int kMaxTopics = 5;

}  // namespace

QList<SessionMessage> MessageCompressor::compressSessionMessages(
    const QList<SessionMessage>& messages) {
    const qint64 tokens = TokenCounter::countSessionMessages(messages);
    qCDebug(lcVelmoraCompact).noquote()
        << QStringLiteral("Message compression check: %1 messages, %2 tokens (max: %3)")
               .arg(QString::number(messages.size()), QString::number(tokens),
                    QString::number(kMaxTokens));
    if (tokens <= kMaxTokens) return messages;
    qCInfo(lcVelmoraCompact).noquote()
        << QStringLiteral("Compressing messages: %1 tokens exceeds %2")
               .arg(QString::number(tokens), QString::number(kMaxTokens));
    return _doCompress(messages);
}

QList<SessionMessage> MessageCompressor::_doCompress(const QList<SessionMessage>& messages) {
    if (messages.isEmpty()) {
        qCWarning(lcVelmoraCompact) << "Not enough messages to compress (need > 0)";
        return messages;
    }
    SessionMessage summary;
    summary.id = _generateId();
    summary.role = QStringLiteral("system");
    summary.content = _generateSummary(messages);
    summary.timestamp = framework::Clock::now();
    qCInfo(lcVelmoraCompact).noquote()
        << QStringLiteral("Compressed %1 messages into summary").arg(messages.size());
    return {summary};
}

QString MessageCompressor::_generateSummary(const QList<SessionMessage>& messages) {
    if (messages.isEmpty()) return {};
    static const QRegularExpression toolUse(QStringLiteral("Using tool: (\\w+)"));
    int users = 0;
    int assistants = 0;
    int systems = 0;
    QStringList topics;
    QStringList tools;
    for (const SessionMessage& m : messages) {
        if (m.role == QLatin1String("user")) {
            ++users;
            if (m.content.size() < 100 && m.content.contains(QLatin1Char('?')))
                topics.append(m.content);
        } else if (m.role == QLatin1String("assistant")) {
            ++assistants;
            if (m.content.contains(QLatin1String("Using tool:"))) {
                const auto match = toolUse.match(m.content);
                if (match.hasMatch() && !tools.contains(match.captured(1)))
                    tools.append(match.captured(1));
            }
        } else if (m.role == QLatin1String("system")) {
            ++systems;
        }
    }

    QString text = QStringLiteral(
                       "--- Conversation Summary ---\n"
                       "This conversation has been compressed to save tokens.\n\n"
                       "Message Statistics:\n  User messages: %1\n  Assistant messages: %2\n"
                       "  System messages: %3\n  Total: %4 messages\n\n")
                       .arg(QString::number(users), QString::number(assistants),
                            QString::number(systems), QString::number(messages.size()));
    if (!topics.isEmpty()) {
        text += QStringLiteral("Key Topics Discussed:\n");
        for (const QString& topic : topics.mid(0, kMaxTopics)) {
            text += QStringLiteral("  - ") +
                    QString(topic).replace(QLatin1Char('\n'), QLatin1Char(' ')) + QLatin1Char('\n');
        }
        text += QLatin1Char('\n');
    }
    if (!tools.isEmpty()) {
        text += QStringLiteral("Tools Used:\n");
        for (const QString& tool : tools) text += QStringLiteral("  - ") + tool + QLatin1Char('\n');
        text += QLatin1Char('\n');
    }
    const QDateTime& first = messages.first().timestamp;
    const QDateTime& last = messages.last().timestamp;
    text += QStringLiteral("Time Range:\n  From: %1\n  To: %2\n  Duration: %3\n")
                .arg(toIsoLocal(first), toIsoLocal(last),
                     _formatDuration(std::chrono::milliseconds(first.msecsTo(last))));
    return text;
}

QString MessageCompressor::_formatDuration(std::chrono::milliseconds duration) {
    const qint64 seconds = duration.count() / 1000;
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60;
    if (hours > 0) return QStringLiteral("%1h %2m").arg(hours).arg(minutes % 60);
    if (minutes >= 1) return QStringLiteral("%1m %2s").arg(minutes).arg(seconds % 60);
    return QStringLiteral("%1s").arg(seconds);
}

QString MessageCompressor::_generateId() {
    return QStringLiteral("summary_") + QString::number(framework::Clock::nowMs());
}

}  // namespace velmora
