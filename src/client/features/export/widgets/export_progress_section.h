#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace framework {
class CircularSpinner;
}

namespace client {

class ExportStore;

// The export in hand: a framed panel, blue while exporting and green after, with the status
// line (a spinner while exporting, else a check or, with an error, an error mark), the progress
// bar and its percentage pill while exporting; after a success the panel "导出成功" with
// "文件路径", "文件大小", "记录数量" and "导出耗时", the lines of what the export went without,
// and a close control that clears the result; with an error a red box holding its text. Takes
// no space while nothing runs and there is neither a result nor an error. Follows the store.
// UI thread.
class ExportProgressSection : public QWidget {
    Q_OBJECT
public:
    explicit ExportProgressSection(ExportStore& store, QWidget* parent = nullptr);

    QLabel* statusLabel() const { return _status; }
    QLabel* percentLabel() const { return _percent; }
    QWidget* successPanel() const { return _success; }
    // "label: value" texts of the success panel, in order.
    QStringList resultItems() const;
    QLabel* warningsLabel() const { return _warnings; }
    QPushButton* closeButton() const { return _close; }
    QLabel* errorLabel() const { return _error; }

private:
    void showStore();

    ExportStore& _store;
    QFrame* _frame;
    framework::CircularSpinner* _spinner;
    QLabel* _mark;
    QLabel* _status;
    QProgressBar* _bar;
    QLabel* _percent;
    QWidget* _success;
    QList<QLabel*> _items;
    QLabel* _warnings;
    QPushButton* _close;
    QLabel* _error;
};

}  // namespace client
