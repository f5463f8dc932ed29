#pragma once

#include <QCoroTask>
#include <QDialog>
#include <functional>
#include <memory>

#include "framework/models/user/user_info.h"

class QPushButton;

namespace framework {

class AuthApi;
class FormBuilder;
class FormTextField;

// "重置密码": the old password and the new one twice, sent with the account's own identity
// values; a successful change hands the returned account record to `onChanged` and closes.
class PasswordSheet : public QDialog {
    Q_OBJECT
public:
    PasswordSheet(UserInfo account, std::shared_ptr<AuthApi> api,
                  std::function<void(const UserInfo&)> onChanged, QWidget* parent = nullptr);

    FormTextField* oldPasswordField() const { return _old; }
    FormTextField* passwordField() const { return _password; }
    FormTextField* confirmField() const { return _confirm; }
    QPushButton* resetButton() const { return _reset; }

    // "重置"; the task ends when the request has been answered.
    QCoro::Task<> submit();

private:
    UserInfo _account;
    std::shared_ptr<AuthApi> _api;
    std::function<void(const UserInfo&)> _onChanged;
    FormBuilder* _form;
    FormTextField* _old;
    FormTextField* _password;
    FormTextField* _confirm;
    QPushButton* _reset;
};

}  // namespace framework
