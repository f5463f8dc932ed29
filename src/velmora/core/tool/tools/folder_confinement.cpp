#include "velmora/core/tool/tools/folder_confinement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <algorithm>
#include <cstring>
#include <utility>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace velmora {

#ifdef Q_OS_LINUX

namespace {

// Truncating a file by its name, handled from ABI 3 on (the system's headers may predate it).
constexpr __u64 kTruncateRight = 1ULL << 14;

constexpr __u64 kFileRights =
    LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_READ_FILE;
constexpr __u64 kFolderRights =
    kFileRights | LANDLOCK_ACCESS_FS_READ_DIR | LANDLOCK_ACCESS_FS_REMOVE_DIR |
    LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR | LANDLOCK_ACCESS_FS_MAKE_DIR |
    LANDLOCK_ACCESS_FS_MAKE_REG | LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO |
    LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;

bool liesIn(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder + u'/') || folder == u'/';
}

// Grants, below "/", every entry whose deepest listed folder is open or that lies in no listed
// folder, going down only along the ways to listed folders.
class RuleWriter {
public:
    struct Place {
        QString path;
        bool hidden = false;
    };

    RuleWriter(int ruleset, __u64 fileRights, __u64 folderRights, QList<Place> places)
        : _ruleset(ruleset),
          _fileRights(fileRights),
          _folderRights(folderRights),
          _places(std::move(places)) {}

    // Empty when every rule went in, else why one did not.
    QString write() {
        if (_places.isEmpty()) {
            grant(QStringLiteral("/"), true);
        } else {
            visit(QStringLiteral("/"));
        }
        return _failure;
    }

private:
    bool hiddenAt(const QString& path) const {
        qsizetype depth = -1;
        bool hidden = false;
        for (const Place& place : _places) {
            if (!liesIn(path, place.path)) continue;
            if (place.path.size() > depth || (place.path.size() == depth && place.hidden)) {
                depth = place.path.size();
                hidden = place.hidden;
            }
        }
        return hidden;
    }
    bool placeBelow(const QString& path) const {
        for (const Place& place : _places) {
            if (place.path != path && liesIn(place.path, path)) return true;
        }
        return false;
    }
    void visit(const QString& folder) {
        const QFileInfoList entries = QDir(folder).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : entries) {
            if (!_failure.isEmpty()) return;
            if (entry.isSymLink()) continue;
            const QString path = entry.absoluteFilePath();
            if (entry.isDir() && placeBelow(path)) {
                visit(path);
            } else if (!hiddenAt(path)) {
                grant(path, entry.isDir());
            }
        }
    }
    void grant(const QString& path, bool folder) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC);
        if (fd < 0) return;  // gone, or not ours to open: it stays out of reach
        landlock_path_beneath_attr rule{};
        rule.allowed_access = folder ? _folderRights : _fileRights;
        rule.parent_fd = fd;
        if (::syscall(SYS_landlock_add_rule, _ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0) != 0)
            _failure = path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
    }

    int _ruleset;
    __u64 _fileRights;
    __u64 _folderRights;
    QList<Place> _places;
    QString _failure;
};

QString canonicalFolder(const QString& path) {
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

}  // namespace

int FolderConfinement::landlockVersion() {
    const long version =
        ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    return version < 0 ? 0 : static_cast<int>(version);
}

std::shared_ptr<const FolderConfinement> FolderConfinement::hiding(const QStringList& hidden,
                                                                   const QStringList& open,
                                                                   QString* why) {
    const int version = landlockVersion();
    if (version < 1) {
        if (why) *why = QStringLiteral("this kernel offers no Landlock");
        return nullptr;
    }
    const __u64 fileRights = kFileRights | (version >= 3 ? kTruncateRight : 0);
    const __u64 folderRights =
        kFolderRights | fileRights | (version >= 2 ? LANDLOCK_ACCESS_FS_REFER : 0);

    QList<RuleWriter::Place> places;
    QStringList hiddenFolders;
    for (const QString& folder : hidden) {
        const QString path = canonicalFolder(folder);
        if (path.isEmpty() || path == u'/' || hiddenFolders.contains(path)) continue;
        hiddenFolders.append(path);
        places.append({path, true});
    }
    for (const QString& folder : open) {
        const QString path = canonicalFolder(folder);
        if (path.isEmpty()) continue;
        // An open folder outside every hidden one is granted with its surroundings already.
        const bool inHidden = std::any_of(hiddenFolders.cbegin(), hiddenFolders.cend(),
                                          [&](const QString& h) { return liesIn(path, h); });
        if (inHidden) places.append({path, false});
    }

    landlock_ruleset_attr attributes{};
    attributes.handled_access_fs = folderRights;
    const int ruleset =
        static_cast<int>(::syscall(SYS_landlock_create_ruleset, &attributes, sizeof attributes, 0));
    if (ruleset < 0) {
        if (why) *why = QString::fromLocal8Bit(std::strerror(errno));
        return nullptr;
    }
    const QString failure = RuleWriter(ruleset, fileRights, folderRights, places).write();
    if (!failure.isEmpty()) {
        ::close(ruleset);
        if (why) *why = failure;
        return nullptr;
    }
    return std::shared_ptr<const FolderConfinement>(new FolderConfinement(ruleset));
}

FolderConfinement::~FolderConfinement() {
    if (_ruleset >= 0) ::close(_ruleset);
}

bool FolderConfinement::restrictSelf() const noexcept {
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
    return ::syscall(SYS_landlock_restrict_self, _ruleset, 0) == 0;
}

#else

int FolderConfinement::landlockVersion() { return 0; }

std::shared_ptr<const FolderConfinement> FolderConfinement::hiding(const QStringList&,
                                                                   const QStringList&,
                                                                   QString* why) {
    if (why) *why = QStringLiteral("Landlock is a Linux facility");
    return nullptr;
}

FolderConfinement::~FolderConfinement() = default;

bool FolderConfinement::restrictSelf() const noexcept { return false; }

#endif

}  // namespace velmora
