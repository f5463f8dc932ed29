#pragma once

#include <QString>

namespace devserver {

class DevServer;

// One stored session as a test seeds it; created and updated `ageMs` before now.
struct SeededUserSession {
    QString uuid;
    QString title;
    QString message;
    QString prompts;
    QString detail;
    qint64 ageMs = 0;
    qint64 tableType = 43;
    qint64 keyId = 0;
};

// The accounts' stored agent conversations: the page query (POST, by table type and page), the
// save (POST, stored by uuid: a second save of a uuid replaces the first), one session by id, by
// user, twin and uuid, and the deletion (GET, the keys as path segments). Every call sees only
// the sessions of the account its token names. Seeded with more than a page of table type 43 for
// the demo account (every message role, rich assistant answers, one session without prompts, one
// with broken prompts, times from seconds to weeks back, the scenario UI demo session) and one
// session of the administrator.
void registerSessionEndpoints(DevServer& server);

// Stores `session` for the account (the sessions table exists once the endpoints are registered).
void insertUserSession(DevServer& server, qint64 accountId, const SeededUserSession& session);

}  // namespace devserver
