#include "client/features/subject/resources_screen.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "client/data/services/user_mode_gate.h"
#include "client/data/services/user_mode_persistence.h"
#include "client/data/stores/research_store.h"
#include "client/features/common/global.h"
#include "client/features/common/research_user_mode_shell.h"
#include "client/features/common/resource_catalogue.h"
#include "client/features/subject/exit_password_dialog.h"
#include "client/features/subject/issue_question.h"
#include "client/features/subject/server_answer.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/page_app_bar.h"
#include "widgets/api/ema_api.h"

Q_LOGGING_CATEGORY(lcResourcesScreen, "client.resources")

namespace client {

ResourcesScreen::ResourcesScreen(Services services, QWidget* parent)
    : QWidget(parent),
      _services(std::move(services)),
      _pages(new QStackedWidget(this)),
      _catalogue(new ResourceCatalogue(
          {.contentTabs = {QStringLiteral("问卷"), QStringLiteral("工具"), QStringLiteral("场景"),
                           QStringLiteral("主题"), QStringLiteral("模块")},
           .nodeTypes = ResourceCatalogue::kNodeTypes,
           .categoryTabs = {QStringLiteral("所有"), QStringLiteral("治疗"), QStringLiteral("咨询"),
                            QStringLiteral("科研"), QStringLiteral("教学")},
           .languageTypes = ResourceCatalogue::kLanguageTypes,
           .onStart = [this](const framework::NavContentNodeData& e) { start(e); },
           .actionText = QStringLiteral("下发任务"),
           .onAction = [this](const framework::NavContentNodeData& e) { showIssueDialog(e); }},
          _services.catalogue)) {
    auto* normal = new QWidget;
    auto* column = new QVBoxLayout(normal);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new framework::PageAppBar(QStringLiteral("资源库"), {_catalogue->categoryTabs()});
    bar->showBackWhenPoppable();
    column->addWidget(bar);
    column->addWidget(_catalogue, 1);
    _pages->addWidget(normal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_pages);
    QTimer::singleShot(0, this, [this] { startUp(); });
}

void ResourcesScreen::startUp() {
    framework::bindTo(
        this, UserModePersistence::isActive(),
        [this](bool active) {
            _state.userMode = active;
            if (active) showUserMode();
            _catalogue->load();
        },
        QStringLiteral("Resource library user mode"));
}

void ResourcesScreen::showUserMode() {
    auto* body = new QWidget;
    body->setMaximumWidth(720);
    auto* column = new QVBoxLayout(body);
    column->setAlignment(Qt::AlignCenter);
    auto* tile = new QLabel(body);
    tile->setPixmap(
        framework::kitIcon(QStringLiteral("face"), QColor(0xFF438AFF), 48).pixmap(48, 48));
    tile->setStyleSheet(
        QStringLiteral("background: rgba(67, 138, 255, 30); border-radius: 12px;"
                       " padding: 16px;"));
    column->addWidget(tile, 0, Qt::AlignCenter);
    auto* heading = new QLabel(QStringLiteral("已切换到用户模式"), body);
    heading->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold;"));
    column->addWidget(heading, 0, Qt::AlignCenter);
    auto* text = new QLabel(QStringLiteral("当前页面已隐藏任务下发与配置动作。请返回被试详情页继续"
                                           "填写任务，或从首页重新进入。"),
                            body);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    auto* buttons = new QHBoxLayout;
    for (const auto& [label, icon] :
         {std::pair{QStringLiteral("返回首页"), QStringLiteral("arrow_forward")},
          std::pair{QStringLiteral("回到首页"), QStringLiteral("home")}}) {
        auto* button = new QPushButton(framework::kitIcon(icon, QColor(0xFF438AFF), 18), label);
        button->setObjectName(QStringLiteral("home"));
        connect(button, &QPushButton::clicked, this,
                [] { Global::go(QStringLiteral("/subject/home")); });
        buttons->addWidget(button);
    }
    column->addLayout(buttons);
    _userModeView = new ResearchUserModeShell(
        QStringLiteral("资源库"),
        QStringLiteral("当前处于用户模式，资源库仅提供回到被试详情的入口"), body, {}, [this] {
            showExitPasswordDialog(this, _services.authApi, _services.auth,
                                   QStringLiteral("退出用户模式"),
                                   QStringLiteral("请输入当前账号密码以退出用户模式"), [this] {
                                       framework::bindTo(
                                           this, UserModePersistence::deactivate(),
                                           [this] {
                                               UserModeGate::setActive(false);
                                               _state.userMode = false;
                                               _pages->setCurrentIndex(0);
                                               Global::go(QStringLiteral("/subject/home"));
                                           },
                                           QStringLiteral("User mode exit"));
                                   });
        });
    _pages->addWidget(_userModeView);
    _pages->setCurrentWidget(_userModeView);
}

void ResourcesScreen::start(const framework::NavContentNodeData& entry) {
    const auto& subject = _services.research->userSubject();
    if (!subject) {
        framework::Application::toast(QStringLiteral("当前被试信息为空"));
        return;
    }
    const qint64 tableType = entry.tableType.value_or(15);
    if (tableType == 25) return;
    const QString path =
        QStringLiteral("/subject/detail/card/%1/%2").arg(tableType).arg(entry.jsonId.value_or(0));
    const QVariantMap extra{{QStringLiteral("productLine"), framework::Config::productLine},
                            {QStringLiteral("userId"), subject->userId},
                            {QStringLiteral("groupId"), subject->groupId},
                            {QStringLiteral("twinId"), subject->id}};
    framework::fireAndForget(
        [](QString to, QVariantMap data) -> QCoro::Task<> { co_await Global::push(to, data); }(
                                             path, extra),
        QStringLiteral("Resource start"));
}

void ResourcesScreen::showIssueDialog(const framework::NavContentNodeData& entry) {
    const auto subject = _services.research->userSubject();
    if (!subject) {
        framework::Application::toast(QStringLiteral("当前被试信息为空"));
        return;
    }
    _state.pushWithMsg = 0;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    QButtonGroup* choices = addIssueQuestion(content, column, entry.text, subject->name);
    connect(choices, &QButtonGroup::idClicked, this, [this](int id) { _state.pushWithMsg = id; });
    auto* cancel = new QPushButton(QStringLiteral("取消"));
    auto* confirm = new QPushButton(QStringLiteral("确定"));
    confirm->setObjectName(QStringLiteral("issue"));
    // An entry without a JSON id cannot be issued.
    confirm->setEnabled(entry.jsonId.has_value());
    auto* dialog = new framework::CommonAlertDialog(content, {cancel, confirm},
                                                    new QLabel(QStringLiteral("提示")), this);
    dialog->setObjectName(QStringLiteral("issueDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->pop(); });
    connect(confirm, &QPushButton::clicked, dialog, [this, dialog, entry, subject = *subject] {
        framework::bindTo(
            this,
            serverAnswer(_services.ema->distributeUserSingleTask(
                subject.userId, subject.id, subject.groupId, *entry.jsonId, entry.flowType(),
                _state.pushWithMsg)),
            [](const ServerAnswer<QString>& reply) {
                if (!reply.value) {
                    qCDebug(lcResourcesScreen) << "发送失败";
                    framework::Application::toast(reply.refusal);
                    return;
                }
                framework::Application::toast(QStringLiteral("发送成功"));
            },
            QStringLiteral("Resource issue"));
        dialog->pop(true);
    });
    dialog->open();
}

}  // namespace client
