#pragma once

namespace devserver {

class DevServer;

// The client hospital's mirrored profiles of the demo account's patients, keyed by the hospital
// identifiers of its clinical profiles (patIdNo "C101" with patIndex "IDX101", ...): C101 and
// C102 with all keys, C103 with only the required ones, and C109 whose reply lacks its patient
// name. An empty patIndex matches any; an unknown or foreign patient answers 406.
void registerMirrorEndpoints(DevServer& server);

}  // namespace devserver
