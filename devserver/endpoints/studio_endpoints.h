#pragma once

namespace devserver {

class DevServer;

// The tenant's studio templates and knowledge bases (datasets) per project (-1: the
// tenant's own) and product line, and their creation from a form's JSON body.
void registerStudioEndpoints(DevServer& server);

}  // namespace devserver
