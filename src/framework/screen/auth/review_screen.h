#pragma once

#include <QCoroTask>
#include <QWidget>

class QLabel;
class QPushButton;

namespace framework {

// Where an account lands whose credentials were accepted but whose status does not let it in
// ("/login/review/:status"): names the status, asks the server again, or signs out.
class ReviewScreen : public QWidget {
    Q_OBJECT
public:
    explicit ReviewScreen(int status, QWidget* parent = nullptr);

    int status() const { return _status; }
    QLabel* statusLabel() const { return _label; }
    QPushButton* refreshButton() const { return _refresh; }
    QPushButton* exitButton() const { return _exit; }

    // The label of a status on this page; statuses 1 and 7 (admitted) read "正常".
    static QString labelFor(qint64 status);

    // "刷新"; the task ends when the status query has been answered.
    QCoro::Task<> refresh();
    // "退出"; the task ends when the stored session is gone.
    QCoro::Task<> exit();

private:
    int _status;
    QLabel* _label;
    QPushButton* _refresh;
    QPushButton* _exit;
};

}  // namespace framework
