#pragma once

#include <QCoroTask>

namespace velmora {

class ToolManager;

// Adds the knowledge-library bench's tools to a sandbox's tool manager. Looked up in the global
// service locator by every sandbox scope; nothing in this system registers one.
class ZareveSandboxToolProvider {
public:
    virtual ~ZareveSandboxToolProvider() = default;
    // Fails when the tools cannot be added; the scope logs that and goes on without them.
    virtual QCoro::Task<> registerTo(ToolManager& toolManager) = 0;
};

}  // namespace velmora
