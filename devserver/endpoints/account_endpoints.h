#pragma once

namespace devserver {

class DevServer;

// The account and app family: SMS code, code/password/account logins, registration, token
// refresh (signature checked), account status, permissions, start-up data, the automatic login
// check, profile and password updates, password check, the version check, object-storage paths,
// file uploads and downloads. Seeds a demo account held for review and an administrator.
void registerAccountEndpoints(DevServer& server);

}  // namespace devserver
