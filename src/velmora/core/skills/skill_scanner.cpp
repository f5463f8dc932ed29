#include "velmora/core/skills/skill_scanner.h"

#include <QDirIterator>
#include <QFileInfo>

#include "velmora/core/worker_thread.h"

namespace velmora {

namespace {

struct ScanFiles {
    QString directory;

    QStringList operator()() const {
        QStringList files;
        QDirIterator it(directory, QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::System);
        while (it.hasNext() && files.size() < SkillScanner::kMaxFiles) {
            const QFileInfo info = it.nextFileInfo();
            if (info.fileName() == QLatin1String("SKILL.md")) continue;
            files.append(info.filePath());
        }
        return files;
    }
};

}  // namespace

QCoro::Task<QStringList> SkillScanner::scanSkillFiles(QString directory) const {
    ScanFiles scan{std::move(directory)};
    QCoro::Task<QStringList> listing = runOnWorker(std::move(scan));
    co_return co_await std::move(listing);
}

}  // namespace velmora
