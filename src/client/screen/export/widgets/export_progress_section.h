#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace client {

class ExportStore;

// The export's status line, progress bar and, after a successful export, "导出成功" with the
// file's path, size, record count and duration and a close button that clears the result.
// Hidden while nothing runs and there is neither a result nor an error. Follows the store.
class ExportProgressSection : public QWidget {
    Q_OBJECT
public:
    explicit ExportProgressSection(ExportStore& store, QWidget* parent = nullptr);
    QLabel* statusLabel() const { return _status; }
    QLabel* resultLabel() const { return _result; }

private:
    void showStore();

    ExportStore& _store;
    QLabel* _status;
    QProgressBar* _bar;
    QLabel* _result;
    QPushButton* _close;
    QLabel* _error;
};

}  // namespace client
