#include "framework/screen/profile/profile_screen.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/event/event_type.h"
#include "framework/data/network/http/app_api.h"
#include "framework/platform/deployment_settings.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/text_editing_controller.h"
#include "framework/screen/auth/request_failure.h"
#include "framework/screen/background/background_glow.h"
#include "framework/screen/profile/account_exchange.h"
#include "framework/screen/profile/password_sheet.h"
#include "framework/screen/screen_app_bar.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/buttons.h"
#include "framework/widgets/common_image_view.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/text_fields.h"

namespace framework {

namespace {

constexpr int kCompactBelow = 720;

QString orNone(const std::optional<QString>& value) {
    return value && !value->isEmpty() ? *value : QStringLiteral("无");
}

QWidget* panel(const QString& title, const QString& subtitle, const QString& icon,
               QWidget* parent) {
    const ThemeTokens& t = AppTheme::tokens();
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("profilePanel"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#profilePanel { background: %1; border: 1px solid %2; "
                                      "border-radius: 18px; }")
                           .arg(t.scheme.surface.name(), t.kit.grey300.name()));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(10);
    if (!title.isEmpty()) {
        auto* row = new QHBoxLayout();
        row->setSpacing(12);
        QLabel* square = kitIconTile(icon, t.primaryColor, 20, 36, 10, box);
        square->setObjectName(QStringLiteral("panelIcon"));
        row->addWidget(square, 0, Qt::AlignTop);
        auto* heading = new QLabel(
            QStringLiteral(
                "<b style=\"font-size:17px\">%1</b><br><span style=\"color:%3\">%2</span>")
                .arg(title, subtitle, t.kit.grey600.name()),
            box);
        heading->setStyleSheet(QStringLiteral("border: none;"));
        row->addWidget(heading, 1);
        column->addLayout(row);
    }
    return box;
}

}  // namespace

ProfileScreen::ProfileScreen(Services services, QWidget* parent)
    : QWidget(parent),
      _appApi(std::move(services.appApi)),
      _authApi(std::move(services.authApi)),
      _store(std::move(services.auth)),
      _appStore(std::move(services.app)),
      _nickname(new TextEditingController({}, this)) {
    _glow = new BackgroundGlow(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    QList<QWidget*> actions;
    _logButton =
        new IconTextButton([this] { openLogDialog(); }, QStringLiteral("code"),
                           QStringLiteral("系统日志"), {.mainAxisSize = MainAxisSize::min});
    _updateButton = new IconTextButton(
        [this] { fireAndForget(checkUpdate(), QStringLiteral("update check")); },
        QStringLiteral("refresh"), QStringLiteral("检查更新"), {.mainAxisSize = MainAxisSize::min});
    actions << _logButton << _updateButton;
    if (Config::appCode == QLatin1String("morvanet_research_desktop")) {
        _switchApp = new IconTextButton(
            [] { Application::emit(EventType::routerGo, QStringLiteral("/appSelection")); },
            QStringLiteral("change_circle"), QStringLiteral("切换应用"));
        _switchApp->setFixedWidth(120);
        actions << _switchApp;
    }
    column->addWidget(new ScreenAppBar(QStringLiteral("我的"), {.actions = actions}, this));
    _scroll = new QScrollArea(this);
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                       "{ background: transparent; }"));
    column->addWidget(_scroll, 1);
    connect(_store.get(), &AuthStore::userInfoChanged, this, [this] { rebuild(); });
    rebuild();
}

void ProfileScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (_started) return;
    _started = true;
    // After the first frame: the account and the saved accounts, read once.
    QTimer::singleShot(0, this, [this] {
        _current = _store->userInfo();
        _saved = _store->getUserList();
        rebuild();
    });
}

void ProfileScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _glow->setGeometry(rect());
    _glow->lower();
    if ((width() < kCompactBelow) != _compact) rebuild();
}

QString ProfileScreen::detailValue(const QString& label) const {
    QLabel* value = _details.value(label);
    return value ? value->text() : QString();
}

void ProfileScreen::rebuild() {
    _compact = width() < kCompactBelow;
    _details.clear();
    auto* content = new QWidget();
    auto* outer = new QHBoxLayout(content);
    const int side = _compact ? 16 : 48;
    outer->setContentsMargins(side, _compact ? 20 : 48, side, _compact ? 20 : 48);
    auto* body = new QWidget(content);
    body->setMaximumWidth(980);
    outer->addWidget(body);
    if (_compact) {
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        column->addWidget(summaryPanel());
        column->addWidget(detailsPanel());
        column->addWidget(securityPanel());
        column->addStretch(1);
    } else {
        auto* row = new QHBoxLayout(body);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(20);
        QWidget* summary = summaryPanel();
        summary->setFixedWidth(290);
        row->addWidget(summary, 0, Qt::AlignTop);
        auto* right = new QVBoxLayout();
        right->setSpacing(16);
        right->addWidget(detailsPanel());
        right->addWidget(securityPanel());
        right->addStretch(1);
        row->addLayout(right, 1);
    }
    _scroll->setWidget(content);
}

QWidget* ProfileScreen::summaryPanel() {
    const ThemeTokens& t = AppTheme::tokens();
    QWidget* box = panel({}, {}, {}, nullptr);
    auto* column = static_cast<QVBoxLayout*>(box->layout());
    auto* top = _compact ? static_cast<QBoxLayout*>(new QHBoxLayout())
                         : static_cast<QBoxLayout*>(new QVBoxLayout());
    QWidget* picture =
        Config::isInternal
            ? new CommonImageView(std::nullopt, QStringLiteral("assets/images/logo3.svg"),
                                  std::nullopt, 84, 84, 28, BoxFit::contain, box)
            : new CommonImageView(_store->avatar(), std::nullopt, std::nullopt, 84, 84, 28,
                                  BoxFit::cover, box);
    picture->setFixedSize(84, 84);
    top->addWidget(picture, 0, _compact ? Qt::AlignLeft : Qt::AlignHCenter);
    auto* texts = new QVBoxLayout();
    auto* nameRow = new QHBoxLayout();
    auto* name = new QLabel(_store->nickName(), box);
    name->setStyleSheet(
        QStringLiteral("font-size: 20px; font-weight: 700; color: %1; border: none;")
            .arg(t.primaryColor.name()));
    _editNickname = new QToolButton(box);
    _editNickname->setIcon(kitIcon(QStringLiteral("edit"), t.primaryColor, 18));
    _editNickname->setAutoRaise(true);
    _editNickname->setToolTip(QStringLiteral("修改昵称"));
    connect(_editNickname, &QToolButton::clicked, this, [this] { openNicknameDialog(); });
    nameRow->addWidget(name);
    nameRow->addWidget(_editNickname);
    nameRow->addStretch(1);
    texts->addLayout(nameRow);
    auto* type = new QLabel(_store->userTypeStr(), box);
    type->setStyleSheet(QStringLiteral("border: none;"));
    texts->addWidget(type);
    top->addItem(texts);
    column->addLayout(top);
    auto* divider = new QFrame(box);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    column->addWidget(
        new QLabel(QStringLiteral("账号  ") + QString::number(_store->userId()), box));
    column->addWidget(new QLabel(
        QStringLiteral("电话号码  ") + orNone(_current ? _current->phoneNumber : std::nullopt),
        box));
    return box;
}

QWidget* ProfileScreen::detailsPanel() {
    QWidget* box = panel(QStringLiteral("账户信息"), QStringLiteral("用于识别当前登录账户。"),
                         QStringLiteral("person"), nullptr);
    auto* column = static_cast<QVBoxLayout*>(box->layout());
    const auto addRow = [&](const QString& label, const QString& value, QWidget* extra = nullptr) {
        auto* row = new QHBoxLayout();
        auto* name = new QLabel(label, box);
        name->setFixedWidth(84);
        name->setStyleSheet(QStringLiteral("color: grey; border: none;"));
        auto* text = new QLabel(value, box);
        text->setStyleSheet(QStringLiteral("border: none;"));
        _details.insert(label, text);
        row->addWidget(name);
        row->addWidget(text, 1);
        if (extra) row->addWidget(extra);
        column->addLayout(row);
    };
    const std::optional<UserInfo>& a = _current;
    addRow(QStringLiteral("账户身份"), _store->userTypeStr());
    addRow(QStringLiteral("账号"), QString::number(_store->userId()));
    _copyInvite = new QToolButton(box);
    _copyInvite->setIcon(
        kitIcon(QStringLiteral("content_copy"), AppTheme::tokens().primaryColor, 18));
    _copyInvite->setAutoRaise(true);
    _copyInvite->setToolTip(QStringLiteral("复制邀请码"));
    const std::optional<QString> invite = a ? a->code : std::nullopt;
    _copyInvite->setEnabled(invite && !invite->isEmpty());
    connect(_copyInvite, &QToolButton::clicked, this, [invite] {
        QApplication::clipboard()->setText(invite.value_or(QString()));
        Application::emit(EventType::toast, QStringLiteral("已复制到剪切板"));
    });
    addRow(QStringLiteral("邀请码"), orNone(invite), _copyInvite);
    addRow(QStringLiteral("电话号码"), orNone(a ? a->phoneNumber : std::nullopt));
    addRow(QStringLiteral("注册时间"), a ? a->createTimeStr() : QStringLiteral("--"));
    addRow(QStringLiteral("所属商户"), orNone(a ? a->merchant : std::nullopt));
    const QString versionTenant =
        DeploymentSettings::value(QStringLiteral("version_label_merchant"));
    if (!versionTenant.isEmpty() && versionTenant == Config::defaultMerchant) {
        addRow(QStringLiteral("版本号"),
               DeploymentSettings::value(QStringLiteral("version_label")));
    }
    return box;
}

QWidget* ProfileScreen::securityPanel() {
    QWidget* box = panel(QStringLiteral("账户与安全"), QStringLiteral("管理当前会话和账户凭据。"),
                         QStringLiteral("verified_user"), nullptr);
    const ThemeTokens& t = AppTheme::tokens();
    auto* holder = new QWidget(box);
    auto* flow = new FlowLayout(10, 10, holder);
    _switchAccount = nullptr;
    _changePassword = nullptr;
    if (!Config::isInternal && !_saved.isEmpty()) {
        _switchAccount = new QPushButton(QStringLiteral("切换账号"), holder);
        _switchAccount->setProperty("kitButton", "outlined");
        _switchAccount->setIcon(kitIcon(QStringLiteral("change_circle"), t.primaryColor, 18));
        connect(_switchAccount, &QPushButton::clicked, this, [this] { openAccountSwitcher(); });
        flow->addWidget(_switchAccount);
    }
    if (Config::isInternal && !_saved.isEmpty()) {
        _changePassword = new QPushButton(QStringLiteral("修改密码"), holder);
        _changePassword->setProperty("kitButton", "outlined");
        _changePassword->setIcon(kitIcon(QStringLiteral("password"), t.primaryColor, 18));
        connect(_changePassword, &QPushButton::clicked, this, [this] { openPasswordSheet(); });
        flow->addWidget(_changePassword);
    }
    _logout = new QPushButton(QStringLiteral("退出登录"), holder);
    // The kit's filled button, in the error colours instead of the brand's.
    _logout->setProperty("kitButton", "filled");
    _logout->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; }")
                               .arg(t.scheme.error.name(), t.scheme.onError.name()));
    _logout->setIcon(kitIcon(QStringLiteral("logout"), t.scheme.onError, 18));
    for (QPushButton* button : holder->findChildren<QPushButton*>()) button->setIconSize({18, 18});
    connect(_logout, &QPushButton::clicked, this,
            [this] { fireAndForget(confirmLogout(), QStringLiteral("logout")); });
    flow->addWidget(_logout);
    box->layout()->addWidget(holder);
    return box;
}

QCoro::Task<> ProfileScreen::checkUpdate() {
    QPointer<ProfileScreen> self = this;
    try {
        const CheckUpdate reply = co_await _appApi->checkUpgrade();
        if (reply.versionCode > Config::versionCode) {
            // Never offer an update that has nowhere to come from.
            if (reply.downloadUrl.isEmpty()) {
                Application::toast(QStringLiteral("发现新版本，暂无下载地址"));
            } else {
                Application::emit(EventType::versionUpdate, reply.downloadUrl);
            }
        } else {
            Application::emit(EventType::toast, QStringLiteral("当前已是最新版本"));
        }
    } catch (const std::exception& e) {
        if (self) toastRequestFailure(e);
    }
}

CommonAlertDialog* ProfileScreen::openNicknameDialog() {
    _nickname->setText(_store->nickName());
    QToolButton* close = nullptr;
    QWidget* title = closableDialogTitle(QStringLiteral("修改昵称"), &close);
    auto* content = new QWidget();
    content->setFixedSize(300, 120);
    auto* column = new QVBoxLayout(content);
    column->addWidget(new UnderlineTextField(QStringLiteral("输入新的昵称"), 1,
                                             {.controller = _nickname}, content));
    auto* buttons = new QHBoxLayout();
    auto* cancel = new QPushButton(QStringLiteral("取消"), content);
    cancel->setProperty("kitButton", "text");
    // The dialog is made below, around these buttons.
    auto dialogRef = std::make_shared<QPointer<CommonAlertDialog>>();
    QPointer<ProfileScreen> self = this;
    auto* ok = new TextElevatedButton(
        QStringLiteral("确定"),
        [self, dialogRef] {
            if (!self) return;
            fireAndForget(self->saveNickname(self->_nickname->text(), *dialogRef),
                          QStringLiteral("nickname"));
        },
        0, content);
    // Enter in the field saves, as the button does.
    ok->setDefault(true);
    cancel->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    auto* dialog = new CommonAlertDialog(content, {}, title, window());
    dialog->setDismissible(false);
    dialog->setLayerIfWindowShown();
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(close, &QToolButton::clicked, dialog, [dialog] { dialog->pop(); });
    connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->pop(); });
    *dialogRef = dialog;
    endWithScreen(dialog);
    dialog->open();
    return dialog;
}

QCoro::Task<> ProfileScreen::saveNickname(QString nickname, QPointer<CommonAlertDialog> dialog) {
    // A blank name would leave the account without one.
    if (nickname.trimmed().isEmpty()) {
        Application::toast(QStringLiteral("昵称不能为空"));
        co_return;
    }
    QPointer<ProfileScreen> self = this;
    try {
        co_await _store->updateNickName(nickname);
    } catch (const std::exception& e) {
        if (self) toastRequestFailure(e);
        co_return;
    }
    if (self) rebuild();
    Application::emit(EventType::toast, QStringLiteral("修改成功"));
    if (dialog) dialog->pop();
}

CommonAlertDialog* ProfileScreen::openLogDialog() {
    auto* text = new QPlainTextEdit(_appStore->logs());
    text->setReadOnly(true);
    text->setFixedSize(800, 500);
    auto* clear = new QPushButton(QStringLiteral("清空"));
    auto* copy = new QPushButton(QStringLiteral("拷贝"));
    auto* close = new QPushButton(QStringLiteral("关闭"));
    for (QPushButton* b : {clear, copy, close}) b->setProperty("kitButton", "text");
    auto* title = new QLabel(QStringLiteral("系统日志"));
    title->setProperty("kitRole", "dialogTitle");
    auto* dialog = new CommonAlertDialog(text, {clear, copy, close}, title, window());
    dialog->setLayerIfWindowShown();
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(clear, &QPushButton::clicked, dialog, [this, dialog] {
        _appStore->setLogs(QString());
        dialog->pop();
    });
    connect(copy, &QPushButton::clicked, dialog, [this, dialog] {
        QApplication::clipboard()->setText(_appStore->logs());
        Application::toast(QStringLiteral("已复制到剪贴板"));
        dialog->pop();
    });
    connect(close, &QPushButton::clicked, dialog, [dialog] { dialog->pop(); });
    endWithScreen(dialog);
    dialog->open();
    return dialog;
}

QCoro::Task<> ProfileScreen::confirmLogout() {
    // Held here: the logout completes even when the screen has gone meanwhile.
    const std::shared_ptr<AuthStore> store = _store;
    // Named, not temporaries of the co_await expression: g++ 12 destroys those twice.
    QCoro::Task<std::optional<bool>> asking =
        showConfirm(this, QStringLiteral("是否退出登录？"),
                    {.cancelButtonText = QStringLiteral("取消"),
                     .confirmButtonText = QStringLiteral("退出"),
                     .dialogType = DialogType::error});
    const std::optional<bool> answer = co_await std::move(asking);
    if (answer != true) co_return;
    co_await store->logout();
    Application::emit(EventType::routerGo, QStringLiteral("/login"));
}

void ProfileScreen::openPasswordSheet() {
    if (!_current) return;
    auto* sheet = new PasswordSheet(
        *_current, _authApi,
        [self = QPointer<ProfileScreen>(this)](const UserInfo& updated) {
            if (!self) return;
            self->_current = updated;
            self->rebuild();
        },
        window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    endWithScreen(sheet);
    sheet->open();
}

void ProfileScreen::openAccountSwitcher() {
    CommonAlertDialog* dialog = AccountExchange::dialog(_saved, _store, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    endWithScreen(dialog);
    dialog->open();
}

void ProfileScreen::endWithScreen(QDialog* dialog) {
    // The dialogs stand on the window, above the screen: a session that ends while one is open
    // must not leave the old account's question over the login screen.
    connect(this, &QObject::destroyed, dialog, [dialog] { dialog->done(QDialog::Rejected); });
}

}  // namespace framework
