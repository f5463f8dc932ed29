#pragma once

#include <QCoroTask>
#include <QString>
#include <QtGlobal>

namespace velmora {

// Caps of one extraction; the inflated total counts the bytes actually produced, never the sizes
// the headers announce.
struct PackageArchiveLimits {
    qsizetype maxEntries = 10000;
    qint64 maxTotalBytes = 419430400;
};

// The one reader of package archives (ZIP): plug-ins, skills, knowledge bases and scenarios.
// `extract` reads the archive twice: the first pass checks every entry (name, type, encryption,
// caps, and that its data inflates cleanly; a name given twice, or equal to another but for
// case, folders included, is a duplicateName) without writing anything; only when all pass does
// the second pass create `root` with its parents and write directories and regular files below
// it. Modes, owners and times of the archive are not applied. Failures throw
// PackageArchiveError; a failure of the second pass may leave a part of the tree under `root`,
// which the caller removes with the rest of its temporary paths. Any thread; no shared state.
class PackageArchiveExtractor {
public:
    explicit PackageArchiveExtractor(PackageArchiveLimits limits = {});

    // Extracts `zipFile` below `root`; returns the number of entries written.
    qsizetype extract(const QString& zipFile, const QString& root) const;
    // The same on a worker thread of the global pool; the error reaches the awaiting thread.
    QCoro::Task<qsizetype> extractOnWorker(QString zipFile, QString root) const;

    // The destination below `root` (an absolute, clean path) of an entry name: "\\" counts as a
    // separator; empty, rooted, drive ("C:", "C:\\x") and share names throw absolutePath; a
    // name that resolves outside `root` or to `root` itself, or that holds a control character,
    // a bidirectional override or mark, or a lookalike slash (division, fraction, fullwidth),
    // throws traversal.
    static QString safeEntryPath(const QString& root, const QString& entryName);

    const PackageArchiveLimits& limits() const { return _limits; }

private:
    PackageArchiveLimits _limits;
};

}  // namespace velmora
