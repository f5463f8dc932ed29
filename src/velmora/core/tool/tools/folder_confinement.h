#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace velmora {

// A Landlock rule set that keeps a command out of some folders: built in the application before
// the command starts, applied in the command's process between fork and exec. The command may
// read, write, list and run everything but the `hidden` folders; inside them, only the `open`
// ones (a workspace that lies in the data folder). Landlock only grants, and a grant covers a
// whole subtree, so the rule set grants every entry beside the way down to a hidden folder: the
// folders on that way (/, the home folder, …) can themselves be neither listed nor written
// directly, only their other entries, and an entry made there after the rule set was built is
// out of reach. Symbolic links are judged by where they lead. Linux only; UI thread.
class FolderConfinement {
public:
    // The Landlock ABI version the kernel offers; 0 where it offers none.
    static int landlockVersion();
    // Null, with the reason in `why`, where the kernel offers no Landlock or a rule could not be
    // made; folders that do not exist are left out.
    static std::shared_ptr<const FolderConfinement> hiding(const QStringList& hidden,
                                                           const QStringList& open, QString* why);

    ~FolderConfinement();
    FolderConfinement(const FolderConfinement&) = delete;
    FolderConfinement& operator=(const FolderConfinement&) = delete;

    // In the child process: no new privileges, then the rule set. Async-signal-safe; false when
    // the kernel refused.
    bool restrictSelf() const noexcept;

private:
    explicit FolderConfinement(int ruleset) : _ruleset(ruleset) {}

    int _ruleset = -1;
};

}  // namespace velmora
