#pragma once

#include <QString>

namespace velmora {

// created until first activated; active for the sandbox the user works in; idle once left;
// running for one busy in the background (it may not be closed); closed once closed.
enum class SandboxStatus { created, active, idle, running, closed };

// "created", "active", …
QString sandboxStatusName(SandboxStatus status);
// "SandboxStatus." and the name.
QString sandboxStatusText(SandboxStatus status);

}  // namespace velmora
