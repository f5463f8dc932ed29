#pragma once

namespace devserver {

class DevServer;

// The user tasks that synced todos become: "/user/addUserTask" (POST, the task map) stores the
// task for the token's account and answers it with its new id, creation time, status 0 and
// "productLine" taken from the body's "product". Tests make it fail or answer late with
// DevServer::injectFault on that path.
void registerUserTaskEndpoints(DevServer& server);

}  // namespace devserver
