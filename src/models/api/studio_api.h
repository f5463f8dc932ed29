#pragma once

namespace models {

// The studio's client object of the agent-client family. It holds no HTTP client and has no
// operations; the composition root registers it beside the others.
class StudioApi {};

}  // namespace models
