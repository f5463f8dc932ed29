#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

namespace velmora {

// A workspace operation failed. what(): "WorkspaceException: <message>" and
// " (workspace: <id>)" when an id is set.
class WorkspaceException : public std::runtime_error {
public:
    explicit WorkspaceException(QString message, std::optional<QString> workspaceId = std::nullopt)
        : std::runtime_error(text(message, workspaceId)),
          _message(std::move(message)),
          _workspaceId(std::move(workspaceId)) {}

    const QString& message() const { return _message; }
    const std::optional<QString>& workspaceId() const { return _workspaceId; }

private:
    static std::string text(const QString& message, const std::optional<QString>& id) {
        QString out = QStringLiteral("WorkspaceException: ") + message;
        if (id) out += QStringLiteral(" (workspace: ") + *id + u')';
        return out.toStdString();
    }

    QString _message;
    std::optional<QString> _workspaceId;
};

}  // namespace velmora
