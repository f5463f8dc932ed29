#include "client/features/mode/research_user_mode_home_page.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "client/data/services/user_mode_gate.h"
#include "client/data/services/user_mode_persistence.h"
#include "client/data/stores/research_store.h"
#include "client/features/common/global.h"
#include "client/features/mode/research_user_mode_home.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/clock.h"
#include "framework/data/network/http/auth_api.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/stores/auth_store.h"
#include "framework/widgets/dialogs.h"

namespace client {

namespace {

const QString kEntryRoute = QStringLiteral("/subject/detail");

QCoro::Task<> restoreInto(QPointer<ResearchUserModeHomePage> page, qint64 userId,
                          std::function<void(std::optional<VersionedUserModeContext>)> apply) {
    std::optional<VersionedUserModeContext> context =
        co_await UserModePersistence::restoreCurrentVersion(userId);
    if (page) apply(std::move(context));
}

QCoro::Task<> pushPreInquiry(QVariantMap extra) {
    co_await Global::push(QStringLiteral("/preinquiry"), extra);
}

// A white tile with an icon square, a bold title and the subtitle; tapping it runs the action.
class HomeActionCard : public QWidget {
public:
    HomeActionCard(const QString& objectName, const QString& title, const QString& subtitle,
                   std::function<void()> action, QWidget* parent)
        : QWidget(parent), _action(std::move(action)) {
        setObjectName(objectName);
        setAttribute(Qt::WA_StyledBackground);
        setCursor(Qt::PointingHandCursor);
        setStyleSheet(
            QStringLiteral("#%1 { background: white; border-radius: 16px; }").arg(objectName));
        auto* row = new QHBoxLayout(this);
        auto* icon = new QLabel(this);
        icon->setFixedSize(40, 40);
        icon->setStyleSheet(QStringLiteral("background: #DBEAFE; border-radius: 10px;"));
        row->addWidget(icon);
        auto* column = new QVBoxLayout;
        auto* titleLabel = new QLabel(title, this);
        titleLabel->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px;"));
        column->addWidget(titleLabel);
        auto* sub = new QLabel(subtitle, this);
        sub->setObjectName(objectName + QStringLiteral("_subtitle"));
        sub->setWordWrap(true);
        sub->setStyleSheet(QStringLiteral("color: #64748B; font-size: 12px;"));
        column->addWidget(sub);
        row->addLayout(column, 1);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && _action) _action();
    }

private:
    std::function<void()> _action;
};

QPushButton* landingButton(const QString& objectName, const QString& text,
                           std::function<void()> action, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: #438AFF; color: white;"
                       " border-radius: 10px; padding: 6px 14px; }"));
    QObject::connect(button, &QPushButton::clicked, parent, std::move(action));
    return button;
}

struct LandingActions {
    std::function<void()> onSelectSubject;
    std::function<void()> onOpenResources;
    std::function<void()> onPreInquiry;
    std::function<void()> onReport;  // empty without a subject
};

QWidget* homeLandingContent(const QString& title, bool hasSubject, const LandingActions& a) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("landing"));
    content->setStyleSheet(QStringLiteral("#landing { background: transparent; }"));
    auto* column = new QVBoxLayout(content);
    column->setSpacing(12);

    auto* welcome = new QWidget(content);
    welcome->setObjectName(QStringLiteral("welcomeCard"));
    welcome->setAttribute(Qt::WA_StyledBackground);
    welcome->setStyleSheet(
        QStringLiteral("#welcomeCard { background: white; border-radius: 16px; }"));
    auto* welcomeColumn = new QVBoxLayout(welcome);
    auto* heading = new QLabel(QStringLiteral("欢迎进入用户模式"), welcome);
    heading->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    welcomeColumn->addWidget(heading);
    auto* intro = new QLabel(
        hasSubject
            ? QStringLiteral("当前被试为 ") + title + QStringLiteral(" ，可以直接继续简化页面。")
            : QStringLiteral("先选择被试，再进入面向使用者的简化页面。"),
        welcome);
    intro->setObjectName(QStringLiteral("landingIntro"));
    intro->setWordWrap(true);
    welcomeColumn->addWidget(intro);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(landingButton(QStringLiteral("selectSubject"), QStringLiteral("选择被试"),
                                     a.onSelectSubject, welcome));
    buttons->addWidget(landingButton(QStringLiteral("openResources"), QStringLiteral("打开资源库"),
                                     a.onOpenResources, welcome));
    if (a.onReport) {
        buttons->addWidget(landingButton(QStringLiteral("landingReport"),
                                         QStringLiteral("学情报告"), a.onReport, welcome));
    }
    buttons->addStretch();
    welcomeColumn->addLayout(buttons);
    column->addWidget(welcome);

    auto* cards = new QHBoxLayout;
    cards->addWidget(new HomeActionCard(QStringLiteral("preInquiryCard"),
                                        QStringLiteral("AI 预问诊"),
                                        hasSubject ? QStringLiteral("围绕当前被试进入预问诊流程。")
                                                   : QStringLiteral("完成被试选择后可进入预问诊。"),
                                        hasSubject ? a.onPreInquiry : a.onSelectSubject, content));
    cards->addWidget(new HomeActionCard(
        QStringLiteral("courseCard"), QStringLiteral("思维提优AI课"),
        QStringLiteral("按计划推进练习、回看和报告。"), a.onOpenResources, content));
    column->addLayout(cards);
    column->addWidget(new HomeActionCard(QStringLiteral("toolsCard"), QStringLiteral("学习工具"),
                                         QStringLiteral("资源库、学情报告和被试管理入口统一收口。"),
                                         a.onOpenResources, content));
    column->addStretch();
    scroll->setWidget(content);
    return scroll;
}

}  // namespace

ResearchUserModeHomePage::ResearchUserModeHomePage(Services services, QWidget* parent)
    : QWidget(parent),
      _authApi(std::move(services.auth)),
      _authStore(std::move(services.account)),
      _researchStore(std::move(services.research)),
      _root(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("userModeHomePage"));
    _root->setContentsMargins(0, 0, 0, 0);
    rebuild();
    QTimer::singleShot(0, this, &ResearchUserModeHomePage::loadContext);
}

QString ResearchUserModeHomePage::title() const {
    if (_subject && !_subject->name.trimmed().isEmpty()) return _subject->name;
    return QStringLiteral("用户模式");
}

QVariantMap ResearchUserModeHomePage::buildPreInquiryExtra() const {
    if (!_subject) return {};
    const models::UserSubject& s = *_subject;
    const framework::Json json = s.toJson();
    return {
        {QStringLiteral("title"),
         s.name.trimmed().isEmpty() ? QStringLiteral("AI 预问诊") : s.name},
        {QStringLiteral("tplId"), _authStore->getJsonId()},
        {QStringLiteral("modeName"), QStringLiteral("subject")},
        {QStringLiteral("versionCode"), UserModePersistence::currentVersionCode()},
        {QStringLiteral("entryRoute"), kEntryRoute},
        {QStringLiteral("twinId"), s.id},
        {QStringLiteral("subjectName"), s.name},
        {QStringLiteral("subjectNum"), s.subjectNum.value_or(QString())},
        {QStringLiteral("subjectIndex"), s.subjectIndex.value_or(QString())},
        {QStringLiteral("subjectNo"), s.subjectNo.value_or(QString())},
        {QStringLiteral("subjectJson"), framework::json::dump(json)},
        {QStringLiteral("subject"),
         QJsonDocument::fromJson(framework::json::dumpUtf8(json)).object().toVariantMap()},
        {QStringLiteral("patientId"), s.id},
        {QStringLiteral("productLine"), framework::Config::productLine},
    };
}

void ResearchUserModeHomePage::loadContext() {
    QPointer<ResearchUserModeHomePage> self(this);
    framework::fireAndForget(restoreInto(this, _authStore->userId(),
                                         [self](std::optional<VersionedUserModeContext> context) {
                                             if (self) self->applyContext(std::move(context));
                                         }),
                             QStringLiteral("Loading the user mode"));
}

void ResearchUserModeHomePage::applyContext(std::optional<VersionedUserModeContext> context) {
    _savedContext = std::move(context);
    if (_savedContext) UserModeGate::setActive(true);
    if (_researchStore && _researchStore->userSubject()) {
        _subject = _researchStore->userSubject();
    } else if (_savedContext) {
        _subject = _savedContext->toUserSubject<models::UserSubject>();
    } else {
        _subject.reset();
    }
    _loading = false;
    rebuild();
    if (!_subject || _subject->name.trimmed().isEmpty()) {
        QTimer::singleShot(0, this, &ResearchUserModeHomePage::showSubjectCodeDialog);
    }
}

void ResearchUserModeHomePage::verifySubjectCode(QString code) {
    code = code.trimmed();
    if (code.isEmpty()) {
        framework::Application::toast(QStringLiteral("请输入编号"));
        return;
    }
    const qint64 now = framework::Clock::nowMs();
    models::UserSubject subject;
    subject.id = -1;
    subject.userId = -1;
    subject.researchId = -1;
    subject.groupId = -1;
    subject.name = code;
    subject.subjectNum = code;
    subject.gender = 1;
    subject.age = 0;
    subject.status = 1;
    subject.baseTime = now;
    subject.createTime = now;
    subject.updateTime = now;
    if (_researchStore) _researchStore->setUserSubject(subject);
    QPointer<ResearchUserModeHomePage> self(this);
    const qint64 userId = _authStore->userId();
    framework::fireAndForget(
        [](QPointer<ResearchUserModeHomePage> page, models::UserSubject subject, qint64 userId,
           qint64 now) -> QCoro::Task<> {
            co_await UserModePersistence::activate(std::optional(subject), userId);
            UserModeGate::setActive(true);
            if (!page) co_return;
            VersionedUserModeContext context;
            context.versionCode = UserModePersistence::currentVersionCode();
            context.modeName = QStringLiteral("subject");
            context.isActive = true;
            context.payloadJson = framework::json::dump(subject.toJson());
            context.entryRoute = kEntryRoute;
            context.updatedAt = now;
            context.userId = userId;
            page->bindSubject(std::move(subject), std::move(context));
        }(self, subject, userId, now),
        QStringLiteral("Entering user mode"));
}

void ResearchUserModeHomePage::bindSubject(models::UserSubject subject,
                                           VersionedUserModeContext context) {
    _subject = std::move(subject);
    _savedContext = std::move(context);
    _loading = false;
    rebuild();
    closeDialog();
}

void ResearchUserModeHomePage::verifyAndExit(QString password) {
    if (password.isEmpty()) {
        framework::Application::toast(QStringLiteral("请输入密码"));
        return;
    }
    QPointer<ResearchUserModeHomePage> self(this);
    framework::fireAndForget(
        [](QPointer<ResearchUserModeHomePage> page, std::shared_ptr<framework::AuthApi> api,
           qint64 userId, QString password) -> QCoro::Task<> {
            bool accepted = false;
            try {
                accepted = co_await api->verifyPassword(userId, password);
            } catch (const std::exception&) {
                accepted = false;
            }
            if (!accepted) {
                framework::Application::toast(QStringLiteral("密码错误"));
                co_return;
            }
            // The password was accepted: the mode ends even when the page is gone meanwhile.
            co_await UserModePersistence::deactivate();
            UserModeGate::setActive(false);
            if (!page) co_return;
            page->unbind();
            Global::go(QStringLiteral("/dashboard"));
        }(self, _authApi, _authStore->userId(), std::move(password)),
        QStringLiteral("Leaving user mode"));
}

void ResearchUserModeHomePage::unbind() {
    _savedContext.reset();
    _subject.reset();
    rebuild();
    closeDialog();
}

void ResearchUserModeHomePage::onExit() {
    if (!_savedContext) {
        Global::go(QStringLiteral("/dashboard"));
        return;
    }
    showPasswordDialog();
}

void ResearchUserModeHomePage::rebuild() {
    delete _home;
    QWidget* stage = nullptr;
    const bool bound = _subject.has_value();
    if (_loading) {
        stage = new framework::CircularSpinner;
    } else {
        LandingActions landing;
        landing.onSelectSubject = [] { Global::go(QStringLiteral("/subject")); };
        landing.onOpenResources = [] { Global::go(QStringLiteral("/subject/resources")); };
        landing.onPreInquiry = [this] {
            framework::fireAndForget(pushPreInquiry(buildPreInquiryExtra()),
                                     QStringLiteral("Opening the pre-consultation"));
        };
        if (bound) landing.onReport = [] { Global::go(kEntryRoute); };
        stage = homeLandingContent(title(), bound, landing);
    }
    ResearchUserModeHome::Actions actions;
    actions.onExit = [this] { onExit(); };
    actions.onRefresh = [this] { loadContext(); };
    actions.onResources = [] { Global::go(QStringLiteral("/subject/resources")); };
    actions.onPreInquiry = [this] {
        framework::fireAndForget(pushPreInquiry(buildPreInquiryExtra()),
                                 QStringLiteral("Opening the pre-consultation"));
    };
    if (bound) actions.onReport = [] { Global::go(kEntryRoute); };
    _home = new ResearchUserModeHome(title(), title(), stage, std::move(actions), this);
    _root->addWidget(_home);
    _home->show();
}

void ResearchUserModeHomePage::showSubjectCodeDialog() {
    showDialog(QStringLiteral("输入编号"), QStringLiteral("请输入被试编号后继续进入用户模式"),
               QStringLiteral("请输入编号"), false,
               [this](QString code) { verifySubjectCode(std::move(code)); });
}

void ResearchUserModeHomePage::showPasswordDialog() {
    showDialog(QStringLiteral("退出用户模式"), QStringLiteral("请输入当前账号密码以退出用户模式"),
               QStringLiteral("请输入密码"), true,
               [this](QString password) { verifyAndExit(std::move(password)); });
}

void ResearchUserModeHomePage::showDialog(const QString& title, const QString& text,
                                          const QString& hint, bool obscured,
                                          std::function<void(QString)> confirm) {
    closeDialog();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->addWidget(new QLabel(text, content));
    auto* field = new QLineEdit(content);
    field->setObjectName(QStringLiteral("dialogField"));
    field->setPlaceholderText(hint);
    if (obscured) field->setEchoMode(QLineEdit::Password);
    column->addWidget(field);
    auto* cancel = new QPushButton(QStringLiteral("取消"));
    cancel->setObjectName(QStringLiteral("dialogCancel"));
    auto* ok = new QPushButton(QStringLiteral("确认"));
    ok->setObjectName(QStringLiteral("dialogConfirm"));
    auto* titleLabel = new QLabel(title);
    titleLabel->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    auto* dialog = new framework::CommonAlertDialog(content, {cancel, ok}, titleLabel, window());
    dialog->setObjectName(obscured ? QStringLiteral("passwordDialog")
                                   : QStringLiteral("subjectCodeDialog"));
    dialog->setDismissible(false);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->pop(); });
    const auto submit = [field, confirm = std::move(confirm)] { confirm(field->text()); };
    connect(ok, &QPushButton::clicked, dialog, submit);
    // Return in the field presses the default button, which would otherwise be "取消".
    ok->setDefault(true);
    _dialog = dialog;
    _dialogField = field;
    dialog->open();
    field->setFocus();
}

void ResearchUserModeHomePage::closeDialog() {
    if (_dialog) _dialog->pop();
    _dialog = nullptr;
}

}  // namespace client
