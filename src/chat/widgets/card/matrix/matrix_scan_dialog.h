#pragma once

#include <QCoroTask>
#include <QList>
#include <optional>

#include "framework/platform/document_scanner.h"
#include "framework/widgets/dialogs.h"

class QPushButton;

namespace chat {

// The modal "选择扫描仪" dialog: one entry per scanner ("未知扫描仪" for an empty name) and
// "取消". A tap outside does not close it; Escape does what "取消" does. Taking an entry closes it
// with that scanner; a second tap while closing is ignored. The keyboard starts on the first entry.
class MatrixScanDialog : public framework::CommonAlertDialog {
    Q_OBJECT
public:
    MatrixScanDialog(QList<framework::ScannerDevice> devices, QWidget* parent = nullptr);

    const QList<QPushButton*>& entries() const { return _entries; }
    QPushButton* cancelButton() const { return _cancel; }
    std::optional<framework::ScannerDevice> choice() const { return _choice; }

    // "未知扫描仪" for an empty name.
    static QString entryText(const framework::ScannerDevice& device);

private:
    QList<framework::ScannerDevice> _devices;
    QList<QPushButton*> _entries;
    QPushButton* _cancel = nullptr;
    std::optional<framework::ScannerDevice> _choice;
};

// Opens the dialog over the window of `context`; the chosen scanner, or none for "取消" or
// when `context` went meanwhile.
QCoro::Task<std::optional<framework::ScannerDevice>> showMatrixScanDialog(
    QWidget* context, QList<framework::ScannerDevice> devices);

}  // namespace chat
