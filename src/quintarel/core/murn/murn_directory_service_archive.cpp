#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <optional>

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/core/murn/murn_file_io.h"
#include "quintarel/core/murn/murn_memory_archive.h"
#include "quintarel/quintarel_logging.h"

namespace quintarel {

namespace {

// Far more than a second's worth of archives of one Murn.
constexpr int kMaxSnapshotsPerSecond = 10000;

struct ArchiveDone {
    std::optional<MemoryArchivePlan> plan;
    QString snapshotPath;
};

// Creates the first free "<stamp>.md", "<stamp>-2.md" ... exclusively, so two archives of
// one second never share a file.
QString reserveSnapshotPath(const QString& dir, const QString& stamp) {
    for (int n = 1; n <= kMaxSnapshotsPerSecond; ++n) {
        const QString name =
            stamp + (n == 1 ? QString() : u'-' + QString::number(n)) + QStringLiteral(".md");
        const QString path = joinMurnPath(dir, name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return path;
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            throw framework::IoError(QStringLiteral("Cannot create file: ") + path);
    }
    throw framework::IoError(QStringLiteral("No free snapshot name in ") + dir);
}

QString writeMemorySnapshot(const QString& dir, const QString& stamp, const QString& text) {
    makeMurnDirectory(dir);
    const QString path = reserveSnapshotPath(dir, stamp);
    try {
        writeMurnFile(
            path, QStringLiteral("# Memory Archive — ") + stamp + QStringLiteral("\n\n") + text);
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    return path;
}

}  // namespace

namespace {

QString snapshotStamp() {
    return framework::Clock::now().toString(Qt::ISODate).replace(u':', u'-').left(19);
}

}  // namespace

QCoro::Task<QString> MurnDirectoryService::saveMemorySnapshot(QString dirName, QString text) {
    const QString snapshotsDir = murnMemorySnapshotsDir(dirName);
    const QString stamp = snapshotStamp();
    std::function<QString()> work = [snapshotsDir, stamp, text] {
        return writeMemorySnapshot(snapshotsDir, stamp, text);
    };
    QCoro::Task<QString> task = onMurnWorker(std::move(work));
    const QString path = co_await std::move(task);
    qCInfo(lcQuintarel).noquote() << "MurnDirectoryService: memory saved before replacement → " +
                                         path;
    co_return path;
}

QCoro::Task<bool> MurnDirectoryService::archiveMemoryIfNeeded(QString dirName) {
    const QString memoryPath = murnMemoryFilePath(dirName);
    const QString snapshotsDir = murnMemorySnapshotsDir(dirName);
    const QString stamp = snapshotStamp();
    std::function<ArchiveDone()> work = [memoryPath, snapshotsDir, stamp] {
        ArchiveDone done;
        if (!QFileInfo::exists(memoryPath)) return done;
        done.plan = planMemoryArchive(readMurnFile(memoryPath));
        if (!done.plan) return done;
        done.snapshotPath = writeMemorySnapshot(snapshotsDir, stamp, done.plan->archivedText);
        writeMurnFile(memoryPath, done.plan->keptText);
        return done;
    };
    QCoro::Task<ArchiveDone> task = onMurnWorker(std::move(work));
    const ArchiveDone done = co_await std::move(task);
    if (!done.plan) co_return false;
    const bool bySeparator = done.plan->kind == MemoryArchivePlan::Kind::separator;
    qCInfo(lcQuintarel).noquote() << QStringLiteral("MurnDirectoryService: archived ") +
                                         QString::number(done.plan->archivedCount) +
                                         (bySeparator
                                              ? QStringLiteral(" memory entries (separator=---) → ")
                                              : QStringLiteral(
                                                    " memory sections (separator=##date) → ")) +
                                         done.snapshotPath;
    co_return true;
}

}  // namespace quintarel
