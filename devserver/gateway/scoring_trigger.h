#pragma once

#include "framework/core/json/json.h"

namespace devserver {

class DevServer;
struct GatewaySession;

// "trigger_recording" in any room, or without one: the action's data names a record in map
// text ("{contentType: null, tableId: 381, tableType: 12}"); an admission of the seed gets the
// model's scorings of its chief complaint and present history, owned by the caller's account,
// the way the scoring bench lists them. True when the action was this one (answered or not).
// UI thread of the stand-in.
bool answerTriggerRecording(DevServer& server, const GatewaySession& session,
                            const framework::Json& body);

}  // namespace devserver
