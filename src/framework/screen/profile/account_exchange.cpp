#include "framework/screen/profile/account_exchange.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/stores/auth_store.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/common_image_view.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/dialogs.h"

namespace framework {

AccountExchange::AccountExchange(SharedPreferenceHelper::UserList accounts,
                                 std::shared_ptr<AuthStore> store, QWidget* parent)
    : QWidget(parent), _store(std::move(store)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(15);
    for (const auto& [key, info] : accounts) {
        auto* content = new QWidget();
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new CommonImageView(info.avatarUrl, std::nullopt, std::nullopt, 32, 32, 16,
                                           BoxFit::cover, content));
        auto* lines = new QVBoxLayout();
        lines->addWidget(new QLabel(
            info.nickName + QLatin1Char(' ') + info.merchant.value_or(QString()), content));
        lines->addWidget(new QLabel(
            QString::number(info.userId) + QLatin1Char(' ') + info.phoneNumber.value_or(QString()),
            content));
        row->addLayout(lines, 1);
        auto* box = new CommonContainer(content, 0, {}, this);
        _accounts << info;
        _contents << content;
        _rows << box;
        _ends << nullptr;
        _swaps << nullptr;
        column->addWidget(box);
    }
    column->addStretch(1);
    markCurrent();
    connect(_store.get(), &AuthStore::userIdChanged, this, [this] { markCurrent(); });
}

void AccountExchange::markCurrent() {
    const ThemeTokens& t = AppTheme::tokens();
    for (qsizetype i = 0; i < _accounts.size(); ++i) {
        const bool current = _accounts[i].userId == _store->userId();
        if (_ends[i] && current == (_swaps[i] == nullptr)) continue;
        QWidget* content = _contents[i];
        if (_ends[i]) {
            // Later: the swap button goes while its own click is still being delivered.
            _ends[i]->hide();
            _ends[i]->deleteLater();
        }
        _swaps[i] = nullptr;
        if (current) {
            auto* label = new QLabel(QStringLiteral("当前账号"), content);
            label->setStyleSheet(QStringLiteral("color: %1;").arg(t.kit.green.name()));
            _ends[i] = label;
        } else {
            auto* swap = new QToolButton(content);
            swap->setText(QStringLiteral("⇄"));
            swap->setToolTip(QStringLiteral("切换账号"));
            const UserInfo account = _accounts[i];
            connect(swap, &QToolButton::clicked, this, [account, store = _store] {
                fireAndForget(
                    [](std::shared_ptr<AuthStore> accounts, UserInfo record) -> QCoro::Task<> {
                        co_await accounts->switchUser(record);
                        Application::emit(EventType::relogin);
                    }(store, account),
                    QStringLiteral("account switch"));
            });
            _swaps[i] = swap;
            _ends[i] = swap;
        }
        content->layout()->addWidget(_ends[i]);
    }
}

CommonAlertDialog* AccountExchange::dialog(SharedPreferenceHelper::UserList accounts,
                                           std::shared_ptr<AuthStore> store, QWidget* parent) {
    QToolButton* close = nullptr;
    QWidget* title = closableDialogTitle(QStringLiteral("切换账号"), &close);
    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(new AccountExchange(std::move(accounts), std::move(store)));
    scroll->setMinimumSize(420, 300);
    auto* dialog = new CommonAlertDialog(scroll, {}, title, parent);
    dialog->setDismissible(false);
    dialog->setModal(true);
    dialog->setLayerIfWindowShown();
    QObject::connect(close, &QToolButton::clicked, dialog, [dialog] { dialog->pop(); });
    return dialog;
}

}  // namespace framework
