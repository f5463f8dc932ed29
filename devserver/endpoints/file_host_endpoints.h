#pragma once

namespace devserver {

class DevServer;

// The product's file host below "/public/": the research user manual, a small generated PDF.
void registerFileHostEndpoints(DevServer& server);

}  // namespace devserver
