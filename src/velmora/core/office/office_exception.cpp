#include "velmora/core/office/office_exception.h"

namespace velmora {

namespace {

std::string officeText(const QString& message, const std::optional<QString>& path,
                       const std::optional<QString>& cause) {
    QString text = QStringLiteral("OfficeFileException: ") + message;
    if (path) text += QStringLiteral(" (file: ") + *path + u')';
    if (cause) text += QStringLiteral(" - caused by: ") + *cause;
    return text.toStdString();
}

}  // namespace

OfficeFileException::OfficeFileException(QString message, std::optional<QString> filePath,
                                         std::optional<QString> cause)
    : std::runtime_error(officeText(message, filePath, cause)),
      _message(std::move(message)),
      _filePath(std::move(filePath)),
      _cause(std::move(cause)) {}

}  // namespace velmora
