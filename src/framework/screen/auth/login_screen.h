#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;

namespace framework {

class AgreementDialog;
class AgreementRow;
class AuthStore;
class CustomProgressIndicatorWidget;
class TextEditingController;
class TextFieldWidget;

// The first screen without a session ("/login"): in password mode an account name or phone
// number with a password, in code mode a phone number that an SMS code is sent to. Also offers
// the environment and tenant pickers, the way to registration and the consent row, and opens
// the consent notice each time it starts. Choosing an environment switches to its own mode
// (password in the in-hospital one); a session that ends while the screen lies under another
// (the review screen's logout) leaves it with an empty form that shows no errors yet.
class LoginScreen : public QWidget {
    Q_OBJECT
public:
    enum class LoginMode { password, code };

    explicit LoginScreen(std::shared_ptr<AuthStore> store, QWidget* parent = nullptr);
    ~LoginScreen() override;

    LoginMode mode() const { return _mode; }
    TextFieldWidget* accountField() const { return _accountField; }
    TextFieldWidget* phoneField() const { return _phoneField; }
    TextFieldWidget* passwordField() const { return _passwordField; }
    QComboBox* environmentPicker() const { return _environment; }
    QComboBox* tenantPicker() const { return _tenant; }
    QWidget* environmentRow() const { return _environmentRow; }
    QWidget* tenantRow() const { return _tenantRow; }
    AgreementRow* agreementRow() const { return _agreement; }
    QPushButton* signInButton() const { return _signIn; }
    QWidget* bottomRow() const { return _bottomRow; }
    QPushButton* bottomRegisterButton() const { return _bottomRegister; }
    QWidget* registerRow() const { return _registerRow; }
    AgreementDialog* agreementDialog() const { return _dialog; }
    CustomProgressIndicatorWidget* progress() const { return _progress; }

    // The sign-in button's press; the task ends when its request has been answered.
    QCoro::Task<> signIn();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool passwordLogin() const;
    bool accountFieldShown() const;
    void start();
    void refresh();
    void takeIdentity(const QString& text);
    void chooseEnvironment(bool internal);
    void resetForm();
    static LoginMode defaultMode();

    std::shared_ptr<AuthStore> _store;
    LoginMode _mode;
    TextEditingController* _identity;
    TextEditingController* _password;
    QWidget* _environmentRow;
    QComboBox* _environment;
    QWidget* _tenantRow;
    QComboBox* _tenant;
    TextFieldWidget* _accountField;
    TextFieldWidget* _phoneField;
    TextFieldWidget* _passwordField;
    AgreementRow* _agreement;
    QPushButton* _signIn;
    QWidget* _bottomRow;
    QPushButton* _bottomRegister;
    QWidget* _registerRow;
    CustomProgressIndicatorWidget* _progress;
    QPointer<AgreementDialog> _dialog;
    bool _started = false;
};

}  // namespace framework
