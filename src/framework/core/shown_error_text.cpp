#include "framework/core/shown_error_text.h"

#include <QRegularExpression>

namespace framework {

QString withoutExceptionPrefixes(const QString& text) {
    if (!text.contains(QLatin1String("Exception: "))) return text;
    static const QRegularExpression prefix(
        QStringLiteral("(?:^|(?<=[\\s:：]))(?:[A-Z][A-Za-z]*)?Exception: "));
    return QString(text).remove(prefix);
}

}  // namespace framework
