#pragma once

namespace devserver {

class DevServer;

// Practice resources of the knowledge-library bench: draft sync commands with their receipts,
// and the resources of a library in the server's shape.
void registerZareveEndpoints(DevServer& server);

}  // namespace devserver
