#pragma once

#include <QCoroTask>
#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;

namespace framework {

class AppStore;
class AuthStore;
class LanguageStore;
class PinCodeInput;
class ScreenAppBar;
class SharedPreferenceHelper;

// The second step of the code login ("/login/code/:mobile"): the user types the SMS code sent
// to AuthStore.phone and signs in; the auth store then routes the account on.
class CodeScreen : public QWidget {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<AuthStore> auth;
        std::shared_ptr<AppStore> app;
        std::shared_ptr<LanguageStore> languages;
        std::shared_ptr<SharedPreferenceHelper> prefs;
    };

    explicit CodeScreen(Services services, QWidget* parent = nullptr);

    ScreenAppBar* appBar() const { return _appBar; }
    QLabel* phoneLabel() const { return _phone; }
    PinCodeInput* pinInput() const { return _pin; }
    QPushButton* signInButton() const { return _signIn; }

    // The sign-in button's press; the task ends when the verification has been answered.
    QCoro::Task<> signIn();

protected:
    // The first showing puts the focus into the code's first box.
    void showEvent(QShowEvent* event) override;

private:
    // Only where the auth store does not route itself: an account already signed in.
    void navigate();

    std::shared_ptr<AuthStore> _store;
    std::shared_ptr<AppStore> _app;
    std::shared_ptr<LanguageStore> _languages;
    std::shared_ptr<SharedPreferenceHelper> _prefs;
    ScreenAppBar* _appBar;
    QLabel* _phone;
    PinCodeInput* _pin;
    QPushButton* _signIn;
    bool _focused = false;
};

// Where an account that has just signed in goes: the edition chooser when this installation
// has not chosen one yet, its home page, or the review route of its status.
QString entryRouteFor(const AuthStore& store, const LanguageStore& languages);

}  // namespace framework
