#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace client {

// The saved user mode of one edition in one environment: which subject the workstation was
// handed to, and by which account.
struct VersionedUserModeContext {
    // The lower-cased edition code it belongs to.
    QString versionCode;
    QString modeName = QStringLiteral("subject");
    bool isActive = false;
    // The subject, as the JSON text of its record.
    std::optional<QString> payloadJson;
    // Opened when the mode is restored.
    std::optional<QString> entryRoute;
    // Epoch milliseconds of the save.
    qint64 updatedAt = 0;
    // The account that saved it; -1 when unknown. Only that account restores it.
    qint64 userId = -1;

    bool hasPayload() const { return payloadJson && !payloadJson->isEmpty(); }

    // The subject decoded from the payload with Subject::fromJson; nothing when there is no
    // payload or it does not decode.
    template <class Subject>
    std::optional<Subject> toUserSubject() const {
        if (!hasPayload()) return std::nullopt;
        try {
            return Subject::fromJson(framework::json::parse(*payloadJson));
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    // Missing or null keys take the defaults above; a value of another type throws
    // JsonTypeError.
    static VersionedUserModeContext fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const VersionedUserModeContext&) const = default;
};

}  // namespace client
