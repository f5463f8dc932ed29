#include "velmora/core/package/package_swap.h"

#include <QFileInfo>
#include <chrono>
#include <stdexcept>

#include "velmora/core/package/package_file_operations.h"
#include "velmora/core/package/package_logging.h"

namespace velmora {

void swapIntoPlace(PackageFileOperations& operations, const QString& staging, const QString& target,
                   const QString& backup, const QString& failurePrefix) {
    bool movedExisting = false;
    try {
        if (QFileInfo(target).isDir()) {
            operations.rename(target, backup);
            movedExisting = true;
        }
        operations.rename(staging, target);
    } catch (const std::exception& e) {
        if (movedExisting && pathExists(backup)) {
            operations.removeRecursively(target);
            operations.rename(backup, target);
        }
        throw std::runtime_error((failurePrefix + QString::fromUtf8(e.what())).toStdString());
    }
    if (!movedExisting) return;
    try {
        operations.removeRecursively(backup);
    } catch (const std::exception& e) {
        qCWarning(lcVelmoraPackage).noquote()
            << "PackageSwap: backup left after the swap (non-fatal):" << e.what();
    }
}

qint64 packageStampMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace velmora
