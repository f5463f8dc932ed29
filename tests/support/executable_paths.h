#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace testing_support {

// `relative` (a fixture folder of the checkout, another program of the build) resolved against
// the folder of the running executable. The build passes such paths relative, so the compiled
// text is the same in every clone (cmake/path_definitions.cmake).
inline QString besideExecutable(const char* relative) {
    const QString executable = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return QDir::cleanPath(QFileInfo(executable).path() + QLatin1Char('/') +
                           QString::fromUtf8(relative));
}

}  // namespace testing_support
