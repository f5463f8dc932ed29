#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>

namespace velmora {

class VFSContext;
class VFSPromptBuilder;

// The product line a manager serves; it only appears in the log.
enum class ProductType { general };

// The virtual file system of one chat: at most one context and its prompt builder.
class VFSContextManager {
public:
    VFSContextManager();
    ~VFSContextManager();

    bool isInitialized() const;
    // Creates the folder when missing, then a new initialised context for the session over it
    // (replacing the earlier one without disposing it). Failures propagate.
    QCoro::Task<std::shared_ptr<VFSContext>> initializeForSession(QString sessionId,
                                                                  QString workspacePath);
    std::shared_ptr<VFSContext> currentContext() const { return _context; }
    // The "## 虚拟文件系统" section; empty, with a warning, before any context.
    QString getAIPromptExtension() const;
    void dispose();

private:
    std::shared_ptr<VFSContext> _context;
    std::unique_ptr<VFSPromptBuilder> _promptBuilder;
};

}  // namespace velmora
