#include "widgets/permission/expert_detail_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include "framework/platform/enter_key_action.h"
#include "framework/platform/form_builder_fields.h"
#include "framework/platform/owner_bound.h"
#include "framework/stores/auth_store.h"
#include "framework/utils/validators/form_builder_validators.h"
#include "framework/widgets/bottom_sheet_overlay.h"
#include "framework/widgets/page_app_bar.h"
#include "framework/widgets/screen_furniture.h"
#include "widgets/api/permission_api.h"
#include "widgets/permission/expert_card.h"
#include "widgets/permission/expert_permissions.h"

namespace widgets {

using framework::FormBuilderFieldOption;

namespace {

QString orNone(const std::optional<QString>& text) {
    return text && !text->isEmpty() ? *text : QStringLiteral("无");
}

// The account's stored grant, or none when the reply carries none (an account never granted
// anything answers with null `data`): the default grant then stands.
QCoro::Task<std::optional<framework::UserPermission>> grantOrNone(
    QCoro::Task<framework::UserPermission> reply) {
    std::optional<framework::UserPermission> grant;
    try {
        grant = co_await std::move(reply);
    } catch (const std::exception& e) {
        qWarning("Account grant: %s; the default grant stands", e.what());
    }
    co_return grant;
}

}  // namespace

AdminViewer AdminViewer::of(std::shared_ptr<framework::AuthStore> auth) {
    const qint64 type = auth->userType();
    return {type, [auth] { return ExpertPermissions::mayEditPermissions(*auth); }};
}

ExpertDetailScreen::ExpertDetailScreen(std::shared_ptr<PermissionApi> api, AdminViewer viewer,
                                       QString appCode, qint64 userId, qint64 userType,
                                       QWidget* parent)
    : QWidget(parent),
      _api(std::move(api)),
      _viewer(std::move(viewer)),
      _appCode(std::move(appCode)),
      _userId(userId),
      _userType(userType),
      _body(new QStackedWidget(this)),
      _name(new QLabel(this)),
      _uid(new QLabel(this)),
      _edit(new QPushButton(QStringLiteral("修改"), this)),
      _tabs(new QTabBar(this)),
      _pages(new QStackedWidget(this)),
      _info(new QLabel(this)),
      _permissionTab(new QWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    auto* bar = new framework::PageAppBar(QStringLiteral("用户详情"), {}, this);
    bar->showBackWhenPoppable();
    layout->addWidget(bar);
    layout->addWidget(_body);
    _body->addWidget(new framework::Empty(QStringLiteral("暂无数据"), {}, _body));

    auto* detail = new QWidget(_body);
    auto* column = new QVBoxLayout(detail);
    auto* nameRow = new QHBoxLayout;
    QFont big = _name->font();
    big.setPointSize(20);
    _name->setFont(big);
    _uid->setFont(big);
    nameRow->addWidget(_name, 1);
    nameRow->addWidget(_edit);
    column->addLayout(nameRow);
    column->addWidget(_uid);
    column->addSpacing(10);
    auto* divider = new QFrame(detail);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    column->addSpacing(10);
    _tabs->addTab(QStringLiteral("基本信息"));
    _tabs->addTab(QStringLiteral("权限管理"));
    _tabs->setFixedHeight(30);
    column->addWidget(_tabs, 0, Qt::AlignHCenter);
    _info->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    _info->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _pages->addWidget(_info);
    new QVBoxLayout(_permissionTab);
    _pages->addWidget(_permissionTab);
    column->addWidget(_pages, 1);
    _body->addWidget(detail);
    connect(_tabs, &QTabBar::currentChanged, _pages, &QStackedWidget::setCurrentIndex);
    connect(_edit, &QPushButton::clicked, this, [this] { showEditSheet(); });

    rebuild();
    QTimer::singleShot(0, this, [this] { load(); });
}

void ExpertDetailScreen::load() {
    framework::bindTo(
        this, _api->queryExpertInfo(_userId),
        [this](const framework::UserInfo& account) {
            _account = account;
            rebuild();
        },
        QStringLiteral("Account detail"));
    framework::bindTo(
        this, _api->queryAppUserPermission(_appCode, _userType),
        [this](const QList<models::PermissionModuleNodeData>& modules) {
            _modules = modules;
            framework::bindTo(
                this, grantOrNone(_api->queryUserAppPermissions(_userId, _appCode)),
                [this](const std::optional<framework::UserPermission>& grant) {
                    _grant = grant;
                    _grantAnswered = true;
                    rebuild();
                },
                QStringLiteral("Account grant"));
            rebuild();
        },
        QStringLiteral("Permission modules"));
}

framework::UserPermission ExpertDetailScreen::findUserPermission() const {
    if (!_grant) {
        framework::UserPermission empty;
        empty.id = -1;
        empty.userId = _userId;
        empty.appCode = _appCode;
        empty.permission = QStringLiteral("[]");
        return empty;
    }
    framework::UserPermission grant = *_grant;
    if (grant.permission.isEmpty()) grant.permission = QStringLiteral("[]");
    return grant;
}

void ExpertDetailScreen::rebuild() {
    _body->setCurrentIndex(_account ? 1 : 0);
    if (!_account) return;
    const framework::UserInfo& a = *_account;
    _name->setText(a.nickName);
    _uid->setText(QStringLiteral("UID:") + QString::number(a.userId));
    // A super administrator's account is changed only by a super administrator.
    _edit->setVisible(_viewer.isAdministrator() &&
                      (a.type != ExpertCard::superAdministratorType ||
                       _viewer.userType == ExpertCard::superAdministratorType));
    _info->setText(QStringLiteral("手机号码：") + orNone(a.phoneNumber) + u'\n' +
                   QStringLiteral("邀请码：") + (a.code ? *a.code : QStringLiteral("无")) + u'\n' +
                   QStringLiteral("商户：") + (a.merchant ? *a.merchant : QStringLiteral("无")) +
                   u'\n' + QStringLiteral("创建时间：") + a.createTimeStr() + u'\n' +
                   QStringLiteral("最近登录：") + a.loginTimeStr());

    // The tree is built once, when there is something to build it from.
    QLayout* tab = _permissionTab->layout();
    const bool built =
        tab->count() > 0 && dynamic_cast<ExpertPermissions*>(tab->itemAt(0)->widget());
    if (built) return;
    while (QLayoutItem* item = tab->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (_modules.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("无配置，请联系客服"), _permissionTab);
        none->setAlignment(Qt::AlignCenter);
        tab->addWidget(none);
        return;
    }
    if (!_grantAnswered) {
        tab->addWidget(new QLabel(QString(), _permissionTab));  // the grant is on its way
        return;
    }
    tab->addWidget(new ExpertPermissions(_api, _viewer.mayEditPermissions, _userId, _appCode,
                                         findUserPermission(), _modules, _permissionTab));
}

framework::BottomSheetOverlay* ExpertDetailScreen::showEditSheet() {
    if (!_account) return nullptr;
    const framework::UserInfo& a = *_account;
    auto* content = new framework::FormBuilder;
    auto* layout = new QVBoxLayout(content);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("<b>修改</b>"), content);
    QFont font = title->font();
    font.setPointSize(20);
    title->setFont(font);
    auto* close = new QPushButton(QStringLiteral("✕"), content);
    header->addWidget(title, 1);
    header->addWidget(close);
    layout->addLayout(header);

    using V = framework::FormBuilderValidators;
    layout->addWidget(new QLabel(QStringLiteral("昵称"), content));
    auto* nick = new framework::FormBuilderTextField(
        QStringLiteral("nickName"), {.hint = QStringLiteral("昵称"), .initialText = a.nickName},
        content);
    nick->setValidator(V::compose({V::required(QStringLiteral("请输入正确的昵称")),
                                   V::minLength(2, QStringLiteral("请输入正确的昵称")),
                                   V::maxLength(15, QStringLiteral("请输入正确的昵称"))}));
    layout->addWidget(nick);
    QList<FormBuilderFieldOption> types;
    if (_viewer.userType == ExpertCard::superAdministratorType) {
        types = {{1000, QStringLiteral("超管理员")}, {0, QStringLiteral("管理员")},
                 {100, QStringLiteral("专家")},      {101, QStringLiteral("个人")},
                 {2, QStringLiteral("用户")},        {1, QStringLiteral("访客")},
                 {500, QStringLiteral("测试")}};
    } else {
        layout->addWidget(new QLabel(QStringLiteral("密码"), content));
        auto* password = new framework::FormBuilderTextField(
            QStringLiteral("password"),
            {.hint = QStringLiteral("不修改密码请留空"), .obscureText = true}, content);
        password->setValidator(V::maxLength(15, QStringLiteral("请输入正确的密码")));
        layout->addWidget(password);
        types = {{0, QStringLiteral("管理员")}, {100, QStringLiteral("专家")}};
    }
    auto* type = new framework::FormBuilderRadioGroup(
        QStringLiteral("type"), QStringLiteral("类型"), a.type, types, content);
    layout->addWidget(type);
    auto* status = new framework::FormBuilderRadioGroup(QStringLiteral("status"),
                                                        QStringLiteral("状态"), a.status,
                                                        {{0, QStringLiteral("审核中")},
                                                         {1, QStringLiteral("正常")},
                                                         {2, QStringLiteral("禁用")},
                                                         {4, QStringLiteral("未激活")},
                                                         {5, QStringLiteral("待审核")},
                                                         {6, QStringLiteral("拒绝")},
                                                         {7, QStringLiteral("试用中")}},
                                                        content);
    layout->addWidget(status);
    auto* submitButton = new QPushButton(QStringLiteral("修改"), content);
    layout->addWidget(submitButton);
    framework::EnterKeyAction::install(content, submitButton);

    auto* overlay = framework::BottomSheetOverlay::openSizedToContent(this, content, 0.9);
    connect(close, &QPushButton::clicked, overlay, &framework::BottomSheetOverlay::close);
    connect(submitButton, &QPushButton::clicked, this,
            [this, content, overlay] { submit(content, overlay); });
    return overlay;
}

void ExpertDetailScreen::submit(QWidget* sheetContent, framework::BottomSheetOverlay* overlay) {
    auto* form = static_cast<framework::FormBuilder*>(sheetContent);
    if (!form->saveAndValidate() || !_account) return;
    const QVariantMap values = form->value();
    framework::Json body = framework::Json::object();
    body["nickName"] = values.value(QStringLiteral("nickName")).toString();
    // A status or type that no choice offers (3, 10, another account type) stays as it is.
    const QVariant type = values.value(QStringLiteral("type"));
    const QVariant status = values.value(QStringLiteral("status"));
    body["type"] = type.isValid() ? type.toLongLong() : _account->type;
    body["status"] = status.isValid() ? status.toLongLong() : _account->status;
    body["userId"] = _account->userId;
    body["merchant"] = _account->merchant.value_or(QString());
    if (values.contains(QStringLiteral("password"))) {
        body["password"] = values.value(QStringLiteral("password")).toString();
    }
    framework::bindTo(
        this, _api->updateUserInfo(framework::json::dump(body)),
        [this, overlay](const framework::UserInfo& stored) {
            _account = stored;
            rebuild();
            overlay->close();
        },
        QStringLiteral("Account edit"));
}

}  // namespace widgets
