#pragma once

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>
#include <memory>

#include "client/app/shell_routes.h"
#include "client/data/research_api.h"
#include "client/data/services/user_mode_gate.h"
#include "client/data/stores/research_store.h"
#include "client/features/agent/research_platform.h"
#include "client/features/dashboard/dashboard_routes.h"
#include "client/features/map/map_routes.h"
#include "client/features/mode/mode_routes.h"
#include "client/features/quiz/task_card_routes.h"
#include "framework/data/app_repository.h"
#include "framework/extensions/app_locale.h"
#include "framework/platform/router.h"
#include "framework/platform/router_error_page.h"
#include "framework/stores/language_store.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/preview.h"
#include "l10n/app_localizations.h"
#include "models/api/agent_api.h"
#include "models/api/dataset_api.h"
#include "models/api/session_api.h"
#include "models/api/subject_api.h"
#include "models/api/template_api.h"
#include "support/auth_store_fixture.h"
#include "support/run_task.h"

namespace testing_support {

// The app shell over real stores against the in-process stand-in: the auth, app and language
// stores, the research clients, a research store, the Chinese texts, and a 1280 × 800 window
// holding a router with the shell's routes (and a plain "/login" page).
class ShellTest : public AuthStoreTest {
protected:
    void SetUp() override {
        AuthStoreTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        framework::AppLocale::install(l10n::lookupAppLocalizations(QStringLiteral("zh")));
        framework::AppTheme::instance().install(framework::Brightness::Light);
        client::UserModeGate::setActive(false);
        auto& getIt = framework::getIt();
        authStore = std::shared_ptr<framework::AuthStore>(store.get(), [](auto*) {});
        getIt.registerSingleton<framework::AuthStore>(authStore);
        getIt.registerSingleton<framework::SharedPreferenceHelper>(prefs);
        getIt.registerSingleton<framework::AuthApi>(api);
        languages = std::make_shared<framework::LanguageStore>(
            std::make_shared<framework::AppRepository>(prefs));
        getIt.registerSingleton<framework::LanguageStore>(languages);
        runTask(languages->changeLanguage(QStringLiteral("zh"), QStringLiteral("RES")));
        research = std::make_shared<client::ResearchStore>();
        getIt.registerSingleton<client::ResearchStore>(research);
        getIt.registerSingleton<client::ResearchApi>(std::make_shared<client::ResearchApi>(dio));
        getIt.registerSingleton<models::SubjectApi>(std::make_shared<models::SubjectApi>(dio));
        getIt.registerSingleton<models::SessionApi>(std::make_shared<models::SessionApi>(dio));
        getIt.registerSingleton<models::AgentApi>(std::make_shared<models::AgentApi>(dio));
        getIt.registerSingleton<models::TemplateApi>(std::make_shared<models::TemplateApi>(dio));
        getIt.registerSingleton<models::DatasetApi>(std::make_shared<models::DatasetApi>(dio));
    }

    void TearDown() override {
        // A page's request left waiting when the client goes would never be resumed.
        waitUntil([this] { return dio->dio().requestsInFlight() == 0; });
        window.reset();
        router.reset();
        // The navigators complete the pushes of the pages a test left open from the event loop;
        // run it once, so those pushes end before the process does.
        QCoreApplication::processEvents();
        client::UserModeGate::setActive(false);
        auto& getIt = framework::getIt();
        getIt.unregister<models::DatasetApi>();
        getIt.unregister<models::TemplateApi>();
        getIt.unregister<models::AgentApi>();
        getIt.unregister<models::SessionApi>();
        getIt.unregister<models::SubjectApi>();
        getIt.unregister<client::ResearchApi>();
        getIt.unregister<client::ResearchStore>();
        getIt.unregister<framework::LanguageStore>();
        getIt.unregister<framework::AuthApi>();
        getIt.unregister<framework::SharedPreferenceHelper>();
        getIt.unregister<framework::AuthStore>();
        AuthStoreTest::TearDown();
    }

    // The window with the router, opened at "/login".
    void openWindow() {
        client::RouteTable table;
        table.topLevel.push_back(
            {.path = QStringLiteral("/login"),
             .builder = [](const framework::RouteState&) { return new QLabel("login"); }});
        client::registerShellRoutes(table);
        // The pages the sidebar leads to, and those other features nest under the subject
        // workspace, as the application's table has them.
        client::registerDashboardRoutes(table);
        client::registerMapRoutes(table);
        table.shellRoutes.push_back(
            client::shellPage(QStringLiteral("/agent"), framework::NavBar::shown, [] {
                auto& locator = framework::getIt();
                return new client::ResearchPlatform(
                    {.auth = locator.get<framework::AuthStore>(),
                     .agents = locator.get<models::AgentApi>(),
                     .templates = locator.get<models::TemplateApi>(),
                     .datasets = locator.get<models::DatasetApi>()});
            }));
        client::registerModeRoutes(table);
        table.nested.emplace_back(QStringLiteral("/subject/detail"), client::taskCardRoute());
        for (framework::Route& route : extraShellRoutes) table.shellRoutes.push_back(route);
        router = std::make_unique<framework::Router>(client::routerConfig(std::move(table)));
        QObject::connect(router.get(), &framework::Router::navBarRequested, appStore.get(),
                         &framework::AppStore::setShowNavBar);
        window = std::make_unique<QWidget>();
        window->resize(1280, 800);
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(router->navigator());
        router->go(QStringLiteral("/login"));
        window->show();
    }

    // A page of a later subsystem that records the state it was opened with.
    void captureShellRoute(const QString& path) {
        extraShellRoutes.push_back(
            {.path = path, .builder = [this](const framework::RouteState& state) {
                 captured = state;
                 return new QLabel(state.path);
             }});
    }

    // The page on top: the shell's top page while the shell is on top, else the root's.
    QWidget* topPage() const {
        const framework::Navigator::Page* page = router->navigator()->top();
        if (page && page->nested && page->nested->top()) page = page->nested->top();
        return page ? page->widget.data() : nullptr;
    }

    template <class T>
    T* page() const {
        return qobject_cast<T*>(topPage());
    }

    bool showsNotFound() const { return page<framework::RouterErrorPage>() != nullptr; }

    // A picture of the window for a reviewer, in pictureDir().
    void savePicture(const QString& name) {
        QApplication::processEvents();
        const QString dir = pictureDir();
        QDir().mkpath(dir);
        const QImage image = window->grab().toImage();
        EXPECT_TRUE(image.save(dir + u'/' + name + QStringLiteral(".png"))) << name.toStdString();
    }

    std::shared_ptr<framework::AuthStore> authStore;
    std::shared_ptr<framework::LanguageStore> languages;
    std::shared_ptr<client::ResearchStore> research;
    std::unique_ptr<framework::Router> router;
    std::unique_ptr<QWidget> window;
    std::vector<framework::Route> extraShellRoutes;
    std::optional<framework::RouteState> captured;
};

}  // namespace testing_support
