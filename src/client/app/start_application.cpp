#include "client/app/start_application.h"

#include <QCoroSignal>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPointer>

#include "client/app/coach_app.h"
#include "client/app/composition_root.h"
#include "client/app/credential_file_notice.h"
#include "client/app/environment.h"
#include "client/app/main_window.h"
#include "client/app/registration/registration_modules.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/service_locator.h"
#include "hardware/device_config.h"
#include "widgets/markdown/custom/markdown_custom_renderer.h"

Q_LOGGING_CATEGORY(lcStartup, "client.startup")

namespace client {

namespace {

bool hasDisplay() {
    const QString platform = QGuiApplication::platformName();
    return QGuiApplication::primaryScreen() && platform != QLatin1String("offscreen") &&
           platform != QLatin1String("minimal");
}

QCoro::Task<> reportStartupFailure(QString message) {
    qCCritical(lcStartup).noquote() << QStringLiteral("start-up failed: ") + message;
    if (!hasDisplay()) co_return;
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Critical, QStringLiteral("启动失败"),
                                                QStringLiteral("应用无法启动：") + message);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    co_await qCoro(box.data(), &QDialog::finished);
}

}  // namespace

QCoro::Task<> setUpEnvironment() {
    using framework::Config;
    auto prefs = framework::Application::getIt().get<framework::SharedPreferenceHelper>();
    prefs->internalDefault = true;
    Config::showNetwork = true;
    Config::appId = 101;
    Config::showMerchants = true;
    Config::productLine = 1;
    Config::homeRoute = QStringLiteral("/dashboard");
    Config::isInternal = co_await prefs->isInternal();
    Config::isInternalDemo = co_await prefs->isInternalDemo();
    refreshNetwork();
}

QCoro::Task<std::unique_ptr<MainWindow>> startApplication(StartupOptions options,
                                                          std::vector<RegistrationModule> modules) {
    // Shown before the services start: the stored credentials are read from the keyring, whose
    // prompt must not come before the user sees the application.
    auto window = std::make_unique<MainWindow>();
    window->show();
    window->raise();
    window->activateWindow();
    std::optional<QString> failure;
    try {
        co_await CompositionRoot::bootstrap(std::move(modules), setUpEnvironment);
        // The device services were built in the report mode; from now on only forced uploads run.
        hardware::DeviceConfig::daoMode = hardware::DaoMode::writeOnly;
        // Formulas and diagrams of every markdown view; their worker threads start at first use.
        widgets::MarkdownObjectRenderer::install(&widgets::MarkdownCustomRenderer::instance());
        new CoachApp(window.get(), options.exitLimit);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (failure) {
        window.reset();
        co_await reportStartupFailure(*failure);
        co_return std::unique_ptr<MainWindow>{};
    }
    // Told inside the window, so the user sees it.
    if (framework::getIt().isRegistered<framework::PreferenceStore>()) {
        framework::fireAndForget(
            tellWhereCredentialsLive(framework::getIt().get<framework::PreferenceStore>()),
            QStringLiteral("the credential store notice"));
    }
    co_return window;
}

QCoro::Task<std::unique_ptr<MainWindow>> startApplication(StartupOptions options) {
    auto modules = registrationModules(options);
    QCoro::Task<std::unique_ptr<MainWindow>> starting =
        startApplication(std::move(options), std::move(modules));
    co_return co_await std::move(starting);
}

}  // namespace client
