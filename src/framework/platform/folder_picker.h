#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

class QWidget;

namespace framework {

// Asks the user for a folder. The application registers NativeFolderPicker in the service
// locator; tests register their own. UI thread.
class FolderPicker {
public:
    virtual ~FolderPicker() = default;
    // The chosen folder, or none when the user cancelled.
    virtual QCoro::Task<std::optional<QString>> pickFolder(QWidget* context, QString title) = 0;
};

// The platform's folder dialog (QFileDialog in directory mode) over the window of `context`,
// opened with open() and awaited through its finished signal.
class NativeFolderPicker : public FolderPicker {
public:
    QCoro::Task<std::optional<QString>> pickFolder(QWidget* context, QString title) override;
};

}  // namespace framework
