#pragma once

#include <QString>
#include <memory>

namespace velmora {

class VFSContext;

// The system-prompt texts that describe one context's workspace and external folders.
class VFSPromptBuilder {
public:
    explicit VFSPromptBuilder(std::shared_ptr<const VFSContext> context)
        : _context(std::move(context)) {}

    // The same for every context: the inbox is stated read-only whatever the policy says.
    QString buildWorkspaceDescription() const;
    // Empty without external folders.
    QString buildExternalDirectoriesDescription() const;

private:
    std::shared_ptr<const VFSContext> _context;
};

}  // namespace velmora
