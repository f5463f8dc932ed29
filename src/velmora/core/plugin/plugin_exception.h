#pragma once

#include <QString>
#include <stdexcept>

namespace velmora {

// A plug-in package that cannot be loaded; what() is
// "PluginException: <message> (at <path>)".
class PluginException : public std::runtime_error {
public:
    PluginException(QString message, QString path)
        : std::runtime_error((QStringLiteral("PluginException: ") + message +
                              QStringLiteral(" (at ") + path + u')')
                                 .toStdString()),
          _message(std::move(message)),
          _path(std::move(path)) {}

    const QString& message() const { return _message; }
    const QString& path() const { return _path; }

private:
    QString _message;
    QString _path;
};

// The package has no plugin.json.
class PluginNotFoundException : public PluginException {
public:
    using PluginException::PluginException;
};

// Reading the package failed.
class PluginLoadException : public PluginException {
public:
    using PluginException::PluginException;
};

}  // namespace velmora
