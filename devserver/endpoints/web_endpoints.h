#pragma once

namespace devserver {

class DevServer;

// The outside web as the stand-in plays it (see WebStandIn): scripted pages below "/pages/"
// the web search service at "/v1/web-search" and "/v1/ai-search" (one queue of replies), and the
// literature services below "/lit/" (see literature_stand_in.h).
void registerWebEndpoints(DevServer& server);

}  // namespace devserver
