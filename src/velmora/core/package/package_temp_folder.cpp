#include "velmora/core/package/package_temp_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <stdexcept>

namespace velmora {

QString PackageTempFolder::path() {
    // QTemporaryDir makes the folder with mode 0700 under a random name.
    static const QTemporaryDir folder(QDir::tempPath() +
                                      QStringLiteral("/velmora-packages-XXXXXX"));
    if (!folder.isValid()) {
        throw std::runtime_error("cannot create the package temp folder: " +
                                 folder.errorString().toStdString());
    }
    return folder.path();
}

QString PackageTempFolder::uniquePath(const QString& prefix, const QString& suffix) {
    const QString folder = path();
    for (;;) {
        const QString middle =
            QString::number(QRandomGenerator::global()->generate64(), 36).rightJustified(13, u'0');
        const QString candidate = folder + u'/' + prefix + middle + suffix;
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink()) return candidate;
    }
}

}  // namespace velmora
