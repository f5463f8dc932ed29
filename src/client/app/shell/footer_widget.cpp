#include "client/app/shell/footer_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "client/features/common/global.h"
#include "framework/platform/kit_icon.h"
#include "framework/stores/auth_store.h"
#include "framework/widgets/common_image_view.h"

namespace client {

FooterWidget::FooterWidget(std::shared_ptr<framework::AuthStore> authStore, QWidget* parent)
    : QWidget(parent),
      _authStore(std::move(authStore)),
      _nickName(new QLabel(this)),
      _userType(new QLabel(this)) {
    setObjectName(QStringLiteral("sidebarFooter"));
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 8, 4, 0);
    row->setSpacing(8);
    _avatarSlot = new QHBoxLayout;
    _avatarSlot->setContentsMargins(0, 0, 0, 0);
    row->addLayout(_avatarSlot);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    _nickName->setObjectName(QStringLiteral("footerNickName"));
    _nickName->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: bold; color: #0F172A;"));
    _userType->setObjectName(QStringLiteral("footerUserType"));
    _userType->setStyleSheet(QStringLiteral("font-size: 11px; color: grey;"));
    column->addWidget(_nickName);
    column->addWidget(_userType);
    row->addLayout(column, 1);
    auto* settings = new QLabel(this);
    settings->setPixmap(framework::kitIconPixmap(QStringLiteral("settings"), Qt::gray, 20));
    row->addWidget(settings);
    connect(_authStore.get(), &framework::AuthStore::userInfoChanged, this,
            &FooterWidget::showAccount);
    connect(_authStore.get(), &framework::AuthStore::userTypeChanged, this,
            &FooterWidget::showAccount);
    showAccount();
}

void FooterWidget::showAccount() {
    const QString nickName = _authStore->nickName();
    _nickName->setText(nickName);
    delete _avatar;
    const QString url = _authStore->avatar();
    _avatar =
        new framework::CommonImageView(url.isEmpty() ? std::nullopt : std::optional(url),
                                       std::optional(framework::CommonImageView::fallbackAsset),
                                       std::nullopt, 40, 40, 20, framework::BoxFit::cover, this);
    _avatar->setFixedSize(40, 40);
    _avatarSlot->addWidget(_avatar);
    _userType->setText(_authStore->userTypeStr());
}

void FooterWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) Global::go(QStringLiteral("/profile"));
    QWidget::mouseReleaseEvent(event);
}

}  // namespace client
