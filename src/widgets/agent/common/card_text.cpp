#include "widgets/agent/common/card_text.h"

namespace widgets {

QString cardValue(const QString& text) {
    if (text.isEmpty() || text == QStringLiteral("[]")) return QStringLiteral("-");
    return text;
}

QString cardValue(const std::optional<QString>& text) {
    return text ? cardValue(*text) : QStringLiteral("-");
}

QString joinCardList(const QList<QString>& items) {
    return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString cardValue(const QList<QString>& items) { return cardValue(joinCardList(items)); }

QString cardFormat(const QString& text) {
    const QString value = cardValue(text);
    if (value == QStringLiteral("-")) return value;
    QString out = value;
    out.replace(QStringLiteral("\\n"), QStringLiteral("\n-"));
    return out;
}

}  // namespace widgets
