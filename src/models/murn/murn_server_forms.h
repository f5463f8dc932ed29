#pragma once

#include "framework/core/json/json.h"
#include "models/murn/murn_activity.h"
#include "models/murn/murn_profile.h"

// How profiles and activities travel to and from the server.
namespace models {

// The body of saveMurnProfile. A user id that is no decimal number is sent as -1.
framework::Json murnProfileToServer(const MurnProfile& profile);
// A server profile. A "dirName" that is not one safe folder name (letters, digits, "_" and "-",
// at most 64) gives "murn_" + id, with a warning; so does an empty one, silently.
MurnProfile murnProfileFromServer(const framework::Json& j);

// The body of saveMurnActivity, taking "deviceId", "eventType", "payload" and "opId" from the
// metadata where set.
framework::Json murnActivityToServer(const MurnActivity& activity);
MurnActivity murnActivityFromServer(const framework::Json& j);

}  // namespace models
