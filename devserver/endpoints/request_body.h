#pragma once

#include <QString>

#include "devserver/envelope.h"
#include "devserver/http_types.h"

namespace devserver {

// Strict readers of a JSON request body for endpoint handlers: a missing key or one of another
// JSON type answers envelope 400 naming the key, so a client that sends a wrong body fails
// loudly in tests.
inline const Json& bodyValue(const DevRequest& request, const char* key) {
    if (!request.body.is_object() || !request.body.contains(key)) {
        throw EnvelopeError(400, QStringLiteral("参数错误: ") + QLatin1String(key));
    }
    return request.body[key];
}

inline QString bodyString(const DevRequest& request, const char* key) {
    const Json& value = bodyValue(request, key);
    if (!value.is_string()) throw EnvelopeError(400, QStringLiteral("参数错误: ") + key);
    return QString::fromStdString(value.get<std::string>());
}

inline qint64 bodyInt(const DevRequest& request, const char* key) {
    const Json& value = bodyValue(request, key);
    if (!value.is_number_integer()) throw EnvelopeError(400, QStringLiteral("参数错误: ") + key);
    return value.get<qint64>();
}

inline bool bodyBool(const DevRequest& request, const char* key) {
    const Json& value = bodyValue(request, key);
    if (!value.is_boolean()) throw EnvelopeError(400, QStringLiteral("参数错误: ") + key);
    return value.get<bool>();
}

}  // namespace devserver
