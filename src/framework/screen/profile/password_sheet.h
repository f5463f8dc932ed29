#pragma once

#include <QCoroTask>
#include <functional>
#include <memory>

#include "framework/models/user/user_info.h"
#include "framework/platform/modal_layer_dialog.h"

class QPushButton;

namespace framework {

class AuthApi;
class FormBuilder;
class FormTextField;

// "重置密码": the old password and the new one twice, sent with the account's own identity
// values; a successful change hands the returned account record to `onChanged` and closes.
// Over a shown window it is a layer of that window, which a press beside it or Escape closes
// unchanged; the focus starts in the old password. UI thread.
class PasswordSheet : public ModalLayerDialog {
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

protected:
    void pressedOutside() override { reject(); }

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
