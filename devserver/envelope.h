#pragma once

#include <QString>
#include <stdexcept>

#include "framework/core/json/json.h"

namespace devserver {

using framework::Json;

// The backend's reply envelope {code, errorMsg, data}.
inline Json envelope(int code, const QString& errorMsg, Json data) {
    Json reply;
    reply["code"] = code;
    reply["errorMsg"] = errorMsg.isNull() ? Json(nullptr) : Json(errorMsg);
    reply["data"] = std::move(data);
    return reply;
}

inline Json ok(Json data) { return envelope(200, QString(), std::move(data)); }

// Thrown by an endpoint handler to answer with a non-200 envelope.
class EnvelopeError : public std::runtime_error {
public:
    EnvelopeError(int code, const QString& message, QString errorCode = {})
        : std::runtime_error(message.toStdString()),
          code(code),
          message(message),
          errorCode(std::move(errorCode)) {}
    int code;
    QString message;
    // The machine-readable reason some backends add beside errorMsg; null when absent.
    QString errorCode;
};

}  // namespace devserver
