#pragma once

namespace devserver {

class DevServer;

// The group of the demo account's seeded task page: its own tasks in statuses 1, 2, 3, 4 and 6,
// the first a daily check-in (type 7). Seeded into an empty task store only.
inline constexpr long long kDemoTaskGroup = 10;

// The user tasks that synced todos become: "/user/addUserTask" (POST, the task map) stores the
// task for the token's account and answers it with its new id, creation time, status 0 and
// "productLine" taken from the body's "product". Tests make it fail or answer late with
// DevServer::injectFault on that path.
void registerUserTaskEndpoints(DevServer& server);

}  // namespace devserver
