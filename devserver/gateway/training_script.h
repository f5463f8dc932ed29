#pragma once

#include "framework/core/json/json.h"

namespace devserver {

struct GatewaySession;

// The stand-in's training node (12): a comparison build (12110) whose data names models and a
// dataset node gets, on the train node, one progress frame (type 406) of another node first,
// then one per model of the build's node, counting every model but the one named "m-c", which
// fails; the last frame has success + fail = total. A build without models or node gets
// nothing. UI thread of the stand-in.
void answerTrainingStart(const GatewaySession& session, const framework::Json& body);

}  // namespace devserver
