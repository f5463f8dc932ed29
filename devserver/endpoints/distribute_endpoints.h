#pragma once

namespace devserver {

class DevServer;

// Task distribution to a subject, a whole group or one user. Each body is checked key by key as
// the client must send it (integers only, a phase text for a subject task, the fixed values of
// the group and single bodies); the reply's `data` is a text.
void registerDistributeEndpoints(DevServer& server);

}  // namespace devserver
