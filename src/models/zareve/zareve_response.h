#pragma once

#include "framework/core/json/json.h"

namespace models {

// The reply when its "code" is 200; throws ZareveApiFailure for a reply that is not an object
// or whose code is not an integer ("invalid_response") and for any other code, with the reply's
// "errorCode" (when a non-blank text, else "request_failed") and "errorMsg" (when a text, else
// "Zareve request failed").
const framework::Json& decodeZareveResponse(const framework::Json& reply);

}  // namespace models
