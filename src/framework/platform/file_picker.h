#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace framework {

// Asks the user for a folder or a file. The application registers NativeFilePicker in the
// service locator; tests register their own. UI thread.
class FilePicker {
public:
    virtual ~FilePicker() = default;
    // The chosen folder, or none when the user cancelled; the dialog starts in `startFolder`
    // when that is an existing folder (empty: the platform's choice).
    virtual QCoro::Task<std::optional<QString>> pickFolder(QWidget* context, QString title,
                                                           QString startFolder) = 0;
    // An existing file matching `nameFilter` ("CSV (*.csv)"), or none when cancelled.
    virtual QCoro::Task<std::optional<QString>> pickOpenFile(QWidget* context, QString title,
                                                             QString nameFilter) = 0;
    // The existing files matching `nameFilter` the user chose, in the dialog's order; empty
    // when cancelled.
    virtual QCoro::Task<QStringList> pickOpenFiles(QWidget* context, QString title,
                                                   QString nameFilter) = 0;
    // A path to write to, proposed as `suggestedName`, or none when cancelled.
    virtual QCoro::Task<std::optional<QString>> pickSaveFile(QWidget* context, QString title,
                                                             QString suggestedName,
                                                             QString nameFilter) = 0;
};

// The platform's dialogs (QFileDialog) over the window of `context`, opened with open() and
// awaited through their finished signal. A save dialog starts in the user's documents folder.
class NativeFilePicker : public FilePicker {
public:
    QCoro::Task<std::optional<QString>> pickFolder(QWidget* context, QString title,
                                                   QString startFolder) override;
    QCoro::Task<std::optional<QString>> pickOpenFile(QWidget* context, QString title,
                                                     QString nameFilter) override;
    QCoro::Task<QStringList> pickOpenFiles(QWidget* context, QString title,
                                           QString nameFilter) override;
    QCoro::Task<std::optional<QString>> pickSaveFile(QWidget* context, QString title,
                                                     QString suggestedName,
                                                     QString nameFilter) override;
};

}  // namespace framework
