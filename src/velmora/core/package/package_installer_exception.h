#pragma once

#include <QString>
#include <stdexcept>

namespace velmora {

// A step of a package installer that failed; what() is "<typeName>: <message> (at <path>)",
// where typeName is "PluginInstallerException" or "SkillInstallerException".
class PackageInstallerException : public std::runtime_error {
public:
    PackageInstallerException(const QString& typeName, QString message, QString path)
        : std::runtime_error(
              (typeName + QStringLiteral(": ") + message + QStringLiteral(" (at ") + path + u')')
                  .toStdString()),
          _message(std::move(message)),
          _path(std::move(path)) {}

    const QString& message() const { return _message; }
    const QString& path() const { return _path; }

private:
    QString _message;
    QString _path;
};

}  // namespace velmora
