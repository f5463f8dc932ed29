#pragma once

namespace devserver {

class DevServer;

// The package host below "/pkg/" (DevServer::packages()): GET only, no token.
void registerPackageEndpoints(DevServer& server);

}  // namespace devserver
