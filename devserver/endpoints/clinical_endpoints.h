#pragma once

namespace devserver {

class DevServer;

// The clinician's patient profiles: three of the demo account (101 linked to subject 5) and one
// of the administrator. A page of the caller's own profiles; a clinicalId of another account's
// patient answers 406.
void registerClinicalEndpoints(DevServer& server);

}  // namespace devserver
