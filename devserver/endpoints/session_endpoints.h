#pragma once

namespace devserver {

class DevServer;

// The accounts' stored agent conversations: the page query (POST, by table type and page), the
// save (POST, stored by uuid: a second save of a uuid replaces the first), one session by id, by
// user, twin and uuid, and the deletion (GET, the keys as path segments). Every call sees only
// the sessions of the account its token names. Seeded with more than a page of table type 43 for
// the demo account (every message role, rich assistant answers, one session without prompts, one
// with broken prompts, times from seconds to weeks back) and one session of the administrator.
void registerSessionEndpoints(DevServer& server);

}  // namespace devserver
