// Package archives (plug-ins, skills, knowledge bases, scenarios) come from package hosts: the
// extractor either refuses an archive with its own error or writes only directories and regular
// files inside the extraction root, within its caps.
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "velmora/core/package/package_archive_error.h"
#include "velmora/core/package/package_archive_extractor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QTemporaryDir dir;
    if (!dir.isValid()) return 0;
    const QString archive = dir.filePath(QStringLiteral("package.zip"));
    {
        QFile file(archive);
        if (!file.open(QIODevice::WriteOnly)) return 0;
        file.write(reinterpret_cast<const char*>(data), qsizetype(size));
    }
    const QString root = dir.filePath(QStringLiteral("root"));
    const velmora::PackageArchiveLimits limits{64, 1 << 20};
    try {
        velmora::PackageArchiveExtractor(limits).extract(archive, root);
    } catch (const velmora::PackageArchiveError&) {
    }
    qint64 total = 0;
    QDirIterator it(dir.path(),
                    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.absoluteFilePath() == QFileInfo(archive).absoluteFilePath()) continue;
        fuzzing::check(info.absoluteFilePath().startsWith(root), "written inside the root");
        fuzzing::check(!info.isSymLink(), "no links written");
        fuzzing::check(info.isDir() || info.isFile(), "only files and directories");
        if (info.isFile()) total += info.size();
    }
    fuzzing::check(total <= limits.maxTotalBytes, "inflated total within the cap");
    return 0;
}
