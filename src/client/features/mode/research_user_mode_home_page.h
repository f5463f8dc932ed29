#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <memory>
#include <optional>

#include "client/data/services/versioned_user_mode_context.h"
#include "framework/widgets/dialogs.h"
#include "models/research/user_subject.h"

class QVBoxLayout;

namespace framework {
class AuthApi;
class AuthStore;
}  // namespace framework

namespace client {

class ResearchStore;

// The home page of user mode ("/subject/home"). It binds itself to one subject (the research
// store's current one, else the saved user mode's), asks for a subject code while none with a
// name is bound, offers the subject-facing entries, and leaves user mode only after the
// server has accepted the account password. Checks the password through the `auth` client
// and reads the signed-in user of `account`; `research` is optional.
class ResearchUserModeHomePage : public QWidget {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<framework::AuthApi> auth;
        std::shared_ptr<framework::AuthStore> account;
        // Optional: the current subject, and the bound one goes there.
        std::shared_ptr<ResearchStore> research;
    };

    explicit ResearchUserModeHomePage(Services services, QWidget* parent = nullptr);

    bool loading() const { return _loading; }
    const std::optional<models::UserSubject>& subject() const { return _subject; }
    const std::optional<VersionedUserModeContext>& savedContext() const { return _savedContext; }
    // The subject's name when it is not blank, else "用户模式".
    QString title() const;
    // The dialog open now (subject code or password), or null.
    framework::CommonAlertDialog* openDialog() const { return _dialog; }
    QLineEdit* dialogField() const { return _dialogField; }

    // The launch map of the pre-consultation page; empty without a subject.
    QVariantMap buildPreInquiryExtra() const;

    void loadContext();
    void verifySubjectCode(QString code);
    void verifyAndExit(QString password);
    void onExit();

private:
    void applyContext(std::optional<VersionedUserModeContext> context);
    void bindSubject(models::UserSubject subject, VersionedUserModeContext context);
    void unbind();
    void rebuild();
    void showSubjectCodeDialog();
    void showPasswordDialog();
    void showDialog(const QString& title, const QString& text, const QString& hint, bool obscured,
                    std::function<void(QString)> confirm);
    void closeDialog();

    std::shared_ptr<framework::AuthApi> _authApi;
    std::shared_ptr<framework::AuthStore> _authStore;
    std::shared_ptr<ResearchStore> _researchStore;
    std::optional<VersionedUserModeContext> _savedContext;
    std::optional<models::UserSubject> _subject;
    bool _loading = true;
    QVBoxLayout* _root;
    QPointer<QWidget> _home;
    QPointer<framework::CommonAlertDialog> _dialog;
    QPointer<QLineEdit> _dialogField;
};

}  // namespace client
