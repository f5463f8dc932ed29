#pragma once

#include <QString>
#include <QVariant>

#include "framework/core/json/json.h"

namespace framework {

// Keeps tokens, passwords and keys out of log lines and the in-app log.

// True for keys named like a secret: token, password, pwd, secret, authorization, credential,
// api/access/private key (any case, "_" and "-" ignored).
bool isSecretKey(const QString& key);

// Replaces the value after a secret-named key in free text ("token": "...", token=..., pwd: ...).
QString redactSecrets(const QString& text);
// Replaces the values of secret-named keys at any depth.
Json redactSecrets(const Json& value);
QVariant redactSecrets(const QVariant& value);

// At most `maxChars` characters; a longer text is cut and says how long it was.
QString truncatedForLog(const QString& text, qsizetype maxChars);

}  // namespace framework
