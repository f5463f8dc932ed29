#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <memory>

#include "quintarel/services/dream/auto_dream_records.h"

namespace quintarel {

class AutoDreamRepository;
class MurnDirectoryService;
class MurnStore;

// Gathers the input of one dream run: each Murn's activities since the window start, its
// changed text files, its context files and its previous dream text; the account's changed
// text files outside the Murn and dream folders and its previous dream text; and the manifest
// with its fingerprint. It only reads. The file walks and the fingerprint run on a worker
// thread; the calls start and end on the UI thread.
//
// A Murn whose directory name is no safe path component is left out with a warning. The
// previews of a Murn whose privacy level is strict (its activities, files and context files)
// are desensitized, and so are the account files' previews when any Murn is strict.
class AutoDreamInputCollector {
public:
    static constexpr int kAccountFileLimit = 60;
    static constexpr int kMurnFileLimit = 40;

    AutoDreamInputCollector(std::shared_ptr<MurnStore> murnStore,
                            std::shared_ptr<MurnDirectoryService> directory,
                            std::shared_ptr<AutoDreamRepository> repository);

    // Only what is strictly newer than `since` is taken. A failed listing of the account or a
    // Murn directory propagates; an unreadable sub-folder is skipped with a warning.
    QCoro::Task<AutoDreamInput> collect(QString runId, QDateTime since);

    // Every run of the ECMAScript white space set becomes one blank, the ends are trimmed, and
    // a text over 1,200 characters keeps the first 1,200 and "...".
    static QString compact(const QString& text);
    // By the relative path's extension, in lower case.
    static bool isTextLike(const QString& relativePath);
    // A path below a ".git", "dream", "plugins", "skills" or "build" folder.
    static bool shouldSkipRelativePath(const QString& relativePath);

private:
    std::shared_ptr<MurnStore> murnStore_;
    std::shared_ptr<MurnDirectoryService> directory_;
    std::shared_ptr<AutoDreamRepository> repository_;
};

}  // namespace quintarel
