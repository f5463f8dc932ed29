#pragma once

namespace devserver {

class DevServer;

// The version check, object-storage file paths, multipart uploads and the downloads of what
// was uploaded (raw bytes below "/files/").
void registerAppEndpoints(DevServer& server);

}  // namespace devserver
