#pragma once

namespace devserver {

class DevServer;

// The outside web as the stand-in plays it (see WebStandIn): scripted pages below "/pages/"
// and the web search service at "/v1/web-search".
void registerWebEndpoints(DevServer& server);

}  // namespace devserver
