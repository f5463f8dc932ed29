#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

namespace velmora {

// Reading an Office file failed. what(): "OfficeFileException: <message>", then
// " (file: <path>)" with a path and " - caused by: <cause>" with a cause.
class OfficeFileException : public std::runtime_error {
public:
    OfficeFileException(QString message, std::optional<QString> filePath = std::nullopt,
                        std::optional<QString> cause = std::nullopt);

    const QString& message() const { return _message; }
    const std::optional<QString>& filePath() const { return _filePath; }
    const std::optional<QString>& cause() const { return _cause; }

private:
    QString _message;
    std::optional<QString> _filePath;
    std::optional<QString> _cause;
};

// The file's extension names no Office type this system reads.
class UnsupportedOfficeFileTypeException : public OfficeFileException {
public:
    explicit UnsupportedOfficeFileTypeException(QString message)
        : OfficeFileException(std::move(message)) {}
};

}  // namespace velmora
