#include "framework/core/phone_masking.h"

#include <QRegularExpression>

namespace framework {

QString maskPhoneNumbers(const QString& text) {
    static const QRegularExpression phone(
        QStringLiteral(R"((?<!\d)(?:\+?86)?1\d{6}(\d{4})(?!\d))"));
    QString masked = text;
    masked.replace(phone, QStringLiteral("*******\\1"));
    return masked;
}

}  // namespace framework
