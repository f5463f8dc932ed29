#include "velmora/core/compact/token_counter.h"

#include <QRegularExpression>

namespace velmora {

namespace {

qint64 quarterTokens(const QString& text) {
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    const qint64 length = QString(text).replace(whiteSpace, QStringLiteral(" ")).trimmed().size();
    return (length + 3) / 4;
}

}  // namespace

qint64 TokenCounter::countMessage(const QString& role, const QString& content) {
    return quarterTokens(content) + quarterTokens(role) + 10;
}

qint64 TokenCounter::countSessionMessages(const QList<SessionMessage>& messages) {
    qint64 total = 0;
    for (const SessionMessage& m : messages) total += countMessage(m.role, m.content);
    return total;
}

}  // namespace velmora
