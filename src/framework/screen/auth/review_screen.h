#pragma once

#include <QCoroTask>
#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;

namespace framework {

class AuthApi;
class AuthStore;
class LanguageStore;

// Where an account lands whose credentials were accepted but whose status does not let it in
// ("/login/review/:status"): names the status, asks the server again, or signs out.
class ReviewScreen : public QWidget {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<AuthStore> auth;
        std::shared_ptr<AuthApi> api;
        std::shared_ptr<LanguageStore> languages;
    };

    ReviewScreen(int status, Services services, QWidget* parent = nullptr);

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
    Services _services;
    int _status;
    QLabel* _label;
    QPushButton* _refresh;
    QPushButton* _exit;
};

}  // namespace framework
