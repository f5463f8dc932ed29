#pragma once

#include <QString>

namespace framework {

// The fixed text, shared with the backend, that signs token refresh requests: the deployment
// setting "refresh_signature" (development default: the stand-in backend's value).
QString refreshSignatureText();

// Lower-case hex MD5 of "appCode&userId&timestamp&" followed by the signature text.
QString refreshSignature(const QString& appCode, qint64 userId, qint64 timestampMs,
                         const QString& signatureText);

}  // namespace framework
