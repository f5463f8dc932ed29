#pragma once

namespace devserver {

class DevServer;

// The export data endpoints: form and questionnaire metadata by jsonId, the device-health and
// hospital record types with their columns, device-health tables per user, hospital tables per
// patient (a reply above 10,000 characters), and the form and questionnaire records of a user or
// a group. Bodies are checked key by key; subjects and accounts that are not the caller's
// answer 406.
void registerExportEndpoints(DevServer& server);

}  // namespace devserver
