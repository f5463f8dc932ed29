#include "client/app/coach_app.h"

#include <QCoroTimer>
#include <QDebug>
#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "client/app/main_window.h"
#include "client/app/router.h"
#include "client/data/stores/project_store.h"
#include "client/features/common/global.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/event/event_type.h"
#include "framework/data/network/network_module.h"
#include "framework/data/sqlite/local_databases.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/focus_keeper.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/process_exit.h"
#include "framework/platform/qt_translations.h"
#include "framework/platform/scroll_area_focus.h"
#include "framework/platform/unsaved_work.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language_store.h"
#include "framework/stores/language_type.h"
#include "framework/theme/app_theme.h"
#include "framework/utils/asset_path.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/screen_furniture.h"
#include "hardware/sqlite/db/health_provider_registry.h"

Q_LOGGING_CATEGORY(lcCoachApp, "client.app")

namespace client {

namespace {

using framework::Application;

constexpr std::chrono::milliseconds kRefreshLanguageDelay{1000};

// The wait of the in-hospital exit: a veil over the whole window with a spinner card in its
// middle, inside the window (no window of its own), holding the focus so no key reaches the page
// below. It cannot be dismissed; the process ends under it.
QWidget* showExitProgress(QWidget* window) {
    auto* veil = new framework::CustomProgressIndicatorWidget(window);
    veil->setObjectName(QStringLiteral("exitProgress"));
    veil->setFocusPolicy(Qt::StrongFocus);
    veil->show();
    veil->raise();
    veil->setFocus(Qt::OtherFocusReason);
    return veil;
}

// The logout, waited for at most `limit`: the exit goes on when it ends or when the limit
// passes, whichever comes first. A logout still running then is left to the process's end.
QCoro::Task<> logoutWithin(std::shared_ptr<framework::AuthStore> store,
                           std::chrono::milliseconds limit) {
    QTimer done;
    done.setSingleShot(true);
    done.start(limit);
    framework::fireAndForget(
        [](std::shared_ptr<framework::AuthStore> store, QPointer<QTimer> done) -> QCoro::Task<> {
            if (!co_await store->logout()) {
                qCWarning(lcCoachApp) << "exit: the stored session was not fully removed";
            }
            // Ends the wait at the next turn of the event loop.
            if (done) done->start(0);
        }(std::move(store), &done),
        QStringLiteral("logout at exit"));
    co_await done;
}

}  // namespace

CoachApp::CoachApp(MainWindow* window, std::chrono::milliseconds exitLimit)
    : QWidget(window),
      _window(window),
      _exitLimit(exitLimit),
      _languageStore(Application::getIt().get<framework::LanguageStore>()) {
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(this);
    initState();
    build();
}

CoachApp::~CoachApp() {
    Application::off(framework::EventType::changeLanguage, _changeLanguageHandle);
}

void CoachApp::initState() {
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            &CoachApp::onApplicationStateChanged);
    framework::openLocalDatabases(Application::getIt());
    hardware::openHealthProviders(Application::getIt());
    _events.initEvent();
    _changeLanguageHandle = Application::on(
        framework::EventType::changeLanguage,
        [this](const QVariant& code) { onChangeLanguage(code); }, true);
    _window->setCloseIntercepted(true);
    connect(_window, &MainWindow::closeRequested, this, &CoachApp::onWindowClose);
    connect(_window, &MainWindow::exitRequested, this, [this] {
        framework::fireAndForget(exitApplication(), QStringLiteral("exit request"));
    });

    framework::AppTheme::instance().install(framework::AppTheme::systemBrightness());
    framework::FocusKeeper::install();
    framework::ScrollAreaFocus::install();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    framework::Router& appRouter = router();
    layout->addWidget(appRouter.navigator());
    auto& locator = Application::getIt();
    if (locator.isRegistered<framework::AppStore>()) {
        connect(&appRouter, &framework::Router::navBarRequested,
                locator.get<framework::AppStore>().get(), &framework::AppStore::setShowNavBar);
    }
}

void CoachApp::build() {
    const QString language = _languageStore->locale();
    const QString code = _languageStore->code();
    qDebug().noquote() << "Current language: " + language + ", code: " + code +
                              ", country: " + code;
    framework::Config::languageType = framework::LanguageType::toType(code);
    // Pages are built before they join the window, so the edition's locale is the default.
    QLocale::setDefault(QLocale(language));
    _window->setLocale(QLocale(language));
    framework::installQtTranslations(QLocale(language));
    _window->setWindowTitle(framework::Config::appName);
    // Dialogs without a title of their own show the application's name, not its folder name.
    QGuiApplication::setApplicationDisplayName(framework::Config::appName);
    _window->setWindowIcon(QIcon(framework::resolveAssetPath(framework::AppIconWidget::appIcon)));
    framework::Config::windowSize = _window->size();
}

void CoachApp::onApplicationStateChanged(Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) {
        qDebug().noquote() << "App is in the foreground";
        Application::emit(framework::EventType::checkConnection);
    } else if (state == Qt::ApplicationSuspended) {
        qDebug().noquote() << "App is in the background";
    }
}

void CoachApp::onChangeLanguage(const QVariant& code) {
    build();
    reloadProjectsAndGroups();
    auto& locator = Application::getIt();
    // Permissions belong to an account; without one there is nothing to ask for.
    if (locator.isRegistered<framework::AuthStore>()) {
        auto auth = locator.get<framework::AuthStore>();
        if (auth->userId() > 0) {
            framework::fireAndForget(
                [](std::shared_ptr<framework::AuthStore> store) -> QCoro::Task<> {
                    co_await store->queryMyPermission(true);
                }(auth),
                QStringLiteral("permissions after an edition change"));
        }
    }
    QTimer::singleShot(kRefreshLanguageDelay, this,
                       [code] { Application::emit(framework::EventType::refreshLanguage, code); });
}

namespace {

// "确定退出吗？", after the unsaved work it would lose when there is any.
QString quitQuestion(const QStringList& unsaved) {
    if (unsaved.isEmpty()) return QStringLiteral("确定退出吗？");
    return unsaved.join(QStringLiteral("、")) +
           QStringLiteral("有未保存的修改，退出后将丢失。\n确定退出吗？");
}

}  // namespace

void CoachApp::onWindowClose() {
    if (_closing) return;
    _closing = true;
    framework::bindTo(
        this,
        framework::showConfirm(_window, quitQuestion(framework::UnsavedWork::pending()),
                               {.startOnCancel = true}),
        [this](std::optional<bool> answer) {
            if (answer == true) {
                framework::fireAndForget(exitApplication(), QStringLiteral("window close"));
            } else {
                _closing = false;
            }
        },
        QStringLiteral("window close"));
}

QCoro::Task<> CoachApp::exitApplication() {
    // A request to end the application while the user's confirmed close is still logging out.
    if (_exiting) co_return;
    _exiting = true;
    if (!framework::Config::isInternal) {
        framework::NetworkModule::close();
        framework::ProcessExit::exit(0);
        co_return;
    }
    showExitProgress(_window);
    auto& locator = Application::getIt();
    if (locator.isRegistered<framework::AuthStore>()) {
        co_await logoutWithin(locator.get<framework::AuthStore>(), _exitLimit);
    }
    framework::ProcessExit::exit(0);
}

}  // namespace client
