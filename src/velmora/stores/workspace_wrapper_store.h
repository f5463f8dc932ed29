#pragma once

#include <QObject>
#include <QString>
#include <optional>

namespace velmora {

// The global working-directory view of the agent workspace screens; nothing sets it yet.
class WorkspaceWrapperStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::optional<QString> workingDirectory READ workingDirectory CONSTANT)
    Q_PROPERTY(std::optional<QString> workingDirectoryDisplayName READ workingDirectoryDisplayName
                   CONSTANT)
    Q_PROPERTY(std::optional<QString> selectedFilePath READ selectedFilePath CONSTANT)

public:
    explicit WorkspaceWrapperStore(QObject* parent = nullptr) : QObject(parent) {}

    std::optional<QString> workingDirectory() const { return std::nullopt; }
    std::optional<QString> workingDirectoryDisplayName() const { return std::nullopt; }
    std::optional<QString> selectedFilePath() const { return std::nullopt; }
};

}  // namespace velmora
