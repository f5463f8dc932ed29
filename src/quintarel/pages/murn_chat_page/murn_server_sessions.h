#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {
struct UserSession;
}

namespace quintarel {

// The server table of personal-agent chat sessions.
inline constexpr qint64 kMurnSessionTableType = 43;

// Which server sessions belong to a Murn's chat page. Pure functions of their arguments.

// The detail text as a JSON object; empty for an empty text, invalid JSON or another shape.
framework::Json parseSessionDetail(const QString& detail);

// Of table type 43 and, by its detail: the "murnId" when it is a non-empty text equals
// `murnId`; else the "bizType" when it is a non-empty text is "murn"; else it belongs.
bool isCurrentMurnSession(const models::UserSession& session, const QString& murnId);

// The sessions that belong, in their order.
QList<models::UserSession> filterMurnSessions(const QList<models::UserSession>& sessions,
                                              const QString& murnId);

// The detail's "uuid" when it has one as text (it may be empty), else none.
std::optional<QString> extractUuidFromDetail(const framework::Json& detail);

// The uuid to restore: the detail's, else the session's own; empty when none is usable.
QString serverSessionUuid(const models::UserSession& session);

}  // namespace quintarel
