#pragma once

#include <QList>

#include "velmora/core/agent/velmic_agent.h"

namespace velmora {

// The agents every registry starts with, in registration order: "general" (the default chat
// agent) and the hidden "summary" agent. Their system prompts are assets of the application.
QList<VelmicAgent> builtInAgents();

}  // namespace velmora
