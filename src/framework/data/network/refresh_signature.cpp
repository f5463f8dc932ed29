#include "framework/data/network/refresh_signature.h"

#include <QCryptographicHash>

#include "framework/platform/deployment_settings.h"

namespace framework {

QString refreshSignatureText() {
    return DeploymentSettings::value(QStringLiteral("refresh_signature"),
                                     QStringLiteral("Dev0Refresh0Sign"));
}

QString refreshSignature(const QString& appCode, qint64 userId, qint64 timestampMs,
                         const QString& signatureText) {
    const QString text = appCode + QLatin1Char('&') + QString::number(userId) + QLatin1Char('&') +
                         QString::number(timestampMs) + QLatin1Char('&') + signatureText;
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

}  // namespace framework
