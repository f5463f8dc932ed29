#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/models/user/user_info.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

class QDialog;

namespace framework {

class AppApi;
class AppStore;
class AuthApi;
class AuthStore;
class BackgroundGlow;
class CommonAlertDialog;
class TextEditingController;

// The account's own page ("/profile"): who is signed in, the security actions (switch account,
// change password, log out) and, in its bar, the system log, the update check and the switch of
// edition.
class ProfileScreen : public QWidget {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<AppApi> appApi;
        std::shared_ptr<AuthApi> authApi;
        std::shared_ptr<AuthStore> auth;
        std::shared_ptr<AppStore> app;
    };

    explicit ProfileScreen(Services services, QWidget* parent = nullptr);

    bool isCompact() const { return _compact; }
    const std::optional<UserInfo>& currentAccount() const { return _current; }
    QPushButton* switchAccountButton() const { return _switchAccount; }
    QPushButton* changePasswordButton() const { return _changePassword; }
    QPushButton* logoutButton() const { return _logout; }
    QToolButton* copyInviteButton() const { return _copyInvite; }
    QToolButton* editNicknameButton() const { return _editNickname; }
    QWidget* systemLogButton() const { return _logButton; }
    QWidget* checkUpdateButton() const { return _updateButton; }
    QWidget* switchAppButton() const { return _switchApp; }
    // The value shown beside a label of the account details, or an empty text.
    QString detailValue(const QString& label) const;

    QCoro::Task<> checkUpdate();
    // The nickname dialog's "确定" with the given text.
    QCoro::Task<> saveNickname(QString nickname, QPointer<CommonAlertDialog> dialog = {});
    QCoro::Task<> confirmLogout();
    CommonAlertDialog* openNicknameDialog();
    CommonAlertDialog* openLogDialog();
    void openPasswordSheet();
    void openAccountSwitcher();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    // Closes `dialog`, which stands on the window, when this screen goes.
    void endWithScreen(QDialog* dialog);
    QWidget* summaryPanel();
    QWidget* detailsPanel();
    QWidget* securityPanel();

    std::shared_ptr<AppApi> _appApi;
    std::shared_ptr<AuthApi> _authApi;
    std::shared_ptr<AuthStore> _store;
    std::shared_ptr<AppStore> _appStore;
    std::optional<UserInfo> _current;
    SharedPreferenceHelper::UserList _saved;
    TextEditingController* _nickname;
    BackgroundGlow* _glow;
    QScrollArea* _scroll;
    bool _compact = false;
    bool _started = false;
    QHash<QString, QLabel*> _details;
    QPushButton* _switchAccount = nullptr;
    QPushButton* _changePassword = nullptr;
    QPushButton* _logout = nullptr;
    QToolButton* _copyInvite = nullptr;
    QToolButton* _editNickname = nullptr;
    QWidget* _logButton = nullptr;
    QWidget* _updateButton = nullptr;
    QWidget* _switchApp = nullptr;
};

}  // namespace framework
