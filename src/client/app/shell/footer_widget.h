#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

class QHBoxLayout;
class QLabel;

namespace framework {
class AuthStore;
}

namespace client {

// The account row under the tiles: avatar, nickname over the account type, a settings mark.
// A click anywhere on it opens "/profile".
class FooterWidget : public QWidget {
    Q_OBJECT
public:
    explicit FooterWidget(std::shared_ptr<framework::AuthStore> authStore,
                          QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showAccount();

    std::shared_ptr<framework::AuthStore> _authStore;
    QHBoxLayout* _avatarSlot;
    QPointer<QWidget> _avatar;
    QLabel* _nickName;
    QLabel* _userType;
};

}  // namespace client
