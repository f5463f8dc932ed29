#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>

#include "framework/core/json/json.h"

namespace framework {

// Keeps tokens, passwords and keys out of log lines and the in-app log.

// True for keys named like a secret: token, password, pwd, secret, authorization, credential,
// signature, api/access/private key, whatever the case, prefix or separator ("user.token",
// "refresh token", "api key"), JSON escapes read ("\u0074oken").
bool isSecretKey(const QString& key);

// Replaces, in free text, the value after a secret-named key ("token": "...", token=..., a
// query string's key=...,
// pwd: ..., \"token\":\"...\" inside an escaped JSON text), a whole list or object under
// such a key, a value whose closing quote or bracket is missing (up to the end of the text) and
// the credentials after "Bearer", "Basic" or "Digest" (elsewhere in the text: credentials of 16
// characters or more). Linear in the length of the text.
QString redactSecrets(const QString& text);
// Replaces the values of secret-named keys at any depth.
Json redactSecrets(const Json& value);
QVariant redactSecrets(const QVariant& value);

// The URL without user info, query and fragment, which may hold keys and personal data.
QString urlForLog(const QUrl& url);

// At most `maxChars` characters; a longer text is cut and says how long it was.
QString truncatedForLog(const QString& text, qsizetype maxChars);

}  // namespace framework
