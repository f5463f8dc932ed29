#pragma once

#include <QList>
#include <QString>

#include "devserver/dev_server.h"

namespace testing_support {

// What the stand-in holds and records for the murn chat page's sessions and todo tasks.
namespace murnchat {

// The uuids of seedSessions, each a table-type-43 session of the account.
inline const QString kOwnUuid = QStringLiteral("murn-own-1");          // names the murn
inline const QString kOtherMurnUuid = QStringLiteral("murn-other-1");  // names another murn
inline const QString kBizTypeOnlyUuid = QStringLiteral("murn-biz-only");
inline const QString kNeitherKeyUuid = QStringLiteral("murn-legacy-1");
inline const QString kInvalidDetailUuid = QStringLiteral("murn-invalid-1");
inline const QString kUuidOnlyUuid = QStringLiteral("murn-uuid-only");
// Named by the murn, with a conversation; no local storage holds it.
inline const QString kServerOnlyUuid = QStringLiteral("murn-server-only");

// Seeds the seven sessions above for `accountId` (newest first in the order above, a minute
// apart), the own and server-only ones under the device id "windows:" + `hostName`.
void seedSessions(devserver::DevServer& server, qint64 accountId, qint64 murnId, qint64 otherMurnId,
                  const QString& hostName);

// One "/user/saveUserSession" body as the client sent it, with its detail decoded.
struct SavedSession {
    devserver::Json body;
    devserver::Json detail;  // null when the detail is not a JSON text
    QString uuid() const;
    qint64 keyId() const;
    qint64 tableType() const;
};
// Every save so far, oldest first.
QList<SavedSession> savedSessions(const devserver::DevServer& server);

// Makes the next `times` "/user/addUserTask" calls fail with envelope 500, or answer only after
// `delayMs` (the normal answer).
void failAddUserTask(devserver::DevServer& server, int times = 1);
void delayAddUserTask(devserver::DevServer& server, int delayMs, int times = 1);
// The task bodies the client posted, oldest first.
QList<devserver::Json> postedUserTasks(const devserver::DevServer& server);

}  // namespace murnchat

}  // namespace testing_support
