#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>

#include "models/murn/murn_config.h"

namespace quintarel {

class MurnDirectoryService;
class SharedKnowledgeService;

// The memory block the Murn chat page appends to its system prompt: the Murn's MEMORY.md and the
// shared knowledge its read scopes allow, under one "## 工作区记忆（…）" heading. Reads the files
// at every call (shared knowledge through its cache). UI thread.
class MurnContextService {
public:
    // "" when no part has real content; never fails (a failure gives "" and a warning).
    static QCoro::Task<QString> getMemoryContext(QString iconText, QString name,
                                                 models::MurnConfig config, QString dirName,
                                                 std::shared_ptr<MurnDirectoryService> directory,
                                                 std::shared_ptr<SharedKnowledgeService> shared);

    // Not blank after trimming, and either free of the three initial-text markers or grown a
    // "## " section after its first line.
    static bool hasRealContent(const QString& text);
    // "### " + the scope's title + "\n\n" + text.
    static QString formatScoped(models::MurnKnowledgeScope scope, const QString& text);
};

}  // namespace quintarel
