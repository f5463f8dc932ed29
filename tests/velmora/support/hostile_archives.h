#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "velmora/core/package/package_archive_error.h"
#include "velmora/core/package/package_archive_extractor.h"

namespace velmora_testing {

// The caps the hostile table is built against: small, so a bomb stays cheap.
inline constexpr velmora::PackageArchiveLimits kSmallArchiveLimits{8, 64 * 1024};

// One archive every package reader must refuse before writing anything: what the extractor
// reports for it, and its English message (empty where the reader's own text follows).
struct HostileArchive {
    const char* label;
    std::function<void(const QString& path)> write;
    velmora::PackageArchiveFault fault;
    QString message;
};

// Names that climb out or are rooted, links and special files, names that are not UTF-8,
// archives past kSmallArchiveLimits, truncated, encrypted and non-ZIP files.
QList<HostileArchive> hostileArchives();

// Writes every hostile archive under `workDir` and runs it through `install`, which returns the
// installer's failure text ("<succeeded>" when it did not fail); `check` judges that text. The
// installation directory and the package temp folder (where extraction roots live) must read the
// same after each row as before the first.
void expectEveryHostileArchiveRefused(
    const QString& workDir, const QString& installDir,
    const std::function<QString(const QString& zip)>& install,
    const std::function<void(const HostileArchive& row, const QString& error)>& check);

// Every path below `dir`, relative, sorted (links not followed).
QStringList treeOf(const QString& dir);

}  // namespace velmora_testing
