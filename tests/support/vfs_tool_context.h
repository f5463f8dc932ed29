#pragma once

#include <QString>
#include <memory>

#include "support/run_task.h"
#include "velmora/core/tool/tool_context.h"
#include "velmora/core/vfs/vfs_context.h"

namespace testing_support {

// A tool context over a fresh, initialised VFS context for `root`.
inline velmora::ToolContext vfsToolContext(const QString& root) {
    auto vfs = std::make_shared<velmora::VFSContext>("chat", velmora::VFSPolicy::workspace(), root);
    runTask(vfs->initialize());
    velmora::ToolContext context;
    context.vfsContext = vfs;
    return context;
}

}  // namespace testing_support
