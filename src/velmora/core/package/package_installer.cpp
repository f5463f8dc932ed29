#include "velmora/core/package/package_installer.h"

#include <QDir>

#include "velmora/core/package/package_logging.h"

namespace velmora {

QString packageInstallDirectory(QString directory, const QString& className) {
    if (!QDir(directory).exists() && QDir().mkpath(directory)) {
        qCInfo(lcVelmoraPackage).noquote()
            << className + QStringLiteral(": Created installation directory: ") + directory;
    }
    return directory;
}

}  // namespace velmora
