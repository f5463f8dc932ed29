#pragma once

#include <QCoroTask>
#include <QWidget>
#include <memory>

class QPushButton;

namespace framework {

class AuthStore;
class FormBuilder;
class FormTextField;
class FormGenderRadioGroup;
class SharedPreferenceHelper;
class TextEditingController;

// Account registration ("/login/register"): phone number, password twice, name and, unless the
// build is in version review, age, gender and work unit. A registered account is signed in at
// once and routed on by the auth store.
class RegisterAccount : public QWidget {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<AuthStore> auth;
        std::shared_ptr<SharedPreferenceHelper> prefs;
    };

    explicit RegisterAccount(Services services, QWidget* parent = nullptr);

    FormBuilder* form() const { return _form; }
    FormTextField* phoneField() const { return _phone; }
    FormTextField* passwordField() const { return _password; }
    FormTextField* confirmField() const { return _confirm; }
    FormTextField* nameField() const { return _name; }
    FormTextField* ageField() const { return _age; }
    FormGenderRadioGroup* genderField() const { return _gender; }
    FormTextField* workUnitField() const { return _workUnit; }
    QPushButton* registerButton() const { return _register; }

    // "立即注册"; the task ends when the registration has been answered.
    QCoro::Task<> submit();

private:
    std::shared_ptr<AuthStore> _store;
    std::shared_ptr<SharedPreferenceHelper> _prefs;
    FormBuilder* _form;
    FormTextField* _phone;
    FormTextField* _password;
    FormTextField* _confirm;
    FormTextField* _name;
    FormTextField* _age = nullptr;
    FormGenderRadioGroup* _gender = nullptr;
    FormTextField* _workUnit = nullptr;
    QPushButton* _register;
};

}  // namespace framework
