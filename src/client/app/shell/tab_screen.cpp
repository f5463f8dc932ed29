#include "client/app/shell/tab_screen.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVariantMap>

#include "client/app/shell/sidebar.h"
#include "client/data/services/shell_logging.h"
#include "client/data/services/user_mode_gate.h"
#include "client/data/services/user_mode_persistence.h"
#include "client/data/stores/project_store.h"
#include "client/data/stores/research_store.h"
#include "client/features/common/global.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/navigator.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/router.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "models/research/user_subject.h"

namespace client {

namespace {

// Restores the account's saved user mode into the stores given; completes with the route the
// shell then opens, none when no mode holds the shell.
QCoro::Task<std::optional<QString>> restoreSubjectMode(qint64 userId,
                                                       std::shared_ptr<ResearchStore> research,
                                                       std::shared_ptr<ProjectStore> projects) {
    const std::optional<VersionedUserModeContext> context =
        co_await UserModePersistence::restoreCurrentVersion(userId);
    // A mode the signed-in account did not save never holds the shell.
    if (!context) {
        UserModeGate::setActive(false);
        co_return std::nullopt;
    }
    const std::optional<models::UserSubject> subject =
        context->toUserSubject<models::UserSubject>();
    if (!subject) {
        qCWarning(lcShell) << "Failed to restore user mode: payload is empty or invalid";
        UserModeGate::setActive(false);
        co_return std::nullopt;
    }
    UserModeGate::setActive(true);
    if (research) research->setUserSubject(subject);
    if (projects) co_await projects->getAllGroups();
    co_return context->entryRoute.value_or(QStringLiteral("/subject/detail"));
}

QCoro::Task<> pushSubjectMode(QString route) {
    QVariantMap extra;
    extra.insert(QStringLiteral("isSubjectMode"), true);
    // Named: g++ 12 can destroy the temporaries of a co_await expression twice.
    QCoro::Task<QVariant> pushing = Global::push(std::move(route), QVariant(extra));
    co_await std::move(pushing);
}

}  // namespace

TabScreen::TabScreen(framework::Navigator* nested, Services services, QWidget* parent)
    : QWidget(parent),
      _authStore(std::move(services.auth)),
      _appStore(std::move(services.app)),
      _languageStore(std::move(services.languages)),
      _researchStore(std::move(services.research)),
      _projectStore(std::move(services.projects)),
      _nested(nested),
      _row(new QHBoxLayout(this)) {
    setObjectName(QStringLiteral("tabScreen"));
    _row->setContentsMargins(0, 0, 0, 0);
    _row->setSpacing(0);
    nested->setParent(this);
    _row->addWidget(nested, 1);

    _appStore->setIsSmallScreen();
    const int index = _appStore->tabIndex();
    const qsizetype tiles = _authStore->sidebarTiles().size();
    if (index < 0 || (tiles > 0 && index >= tiles)) _appStore->setTabIndex(0);

    connect(_appStore.get(), &framework::AppStore::showNavBarChanged, this,
            [this] { showSidebar(_appStore->showNavBar()); });
    connect(_appStore.get(), &framework::AppStore::tabIndexChanged, this, [this] {
        if (_sidebar) _sidebar->setSelectedIndex(_appStore->tabIndex());
    });
    if (framework::Router* router = nested->router()) {
        connect(router, &framework::Router::locationChanged, this, &TabScreen::followLocation);
    }
    showSidebar(_appStore->showNavBar());

    QTimer::singleShot(0, this, [this] {
        framework::bindTo(
            this, restoreSubjectMode(_authStore->userId(), _researchStore, _projectStore),
            [this](const std::optional<QString>& route) {
                if (!route) return;
                _appStore->setShowNavBar(false);
                framework::fireAndForget(pushSubjectMode(*route),
                                         QStringLiteral("Resuming user mode"));
            },
            QStringLiteral("Resuming user mode"));
    });
}

void TabScreen::onTap(int index) {
    _appStore->setTabIndex(index);
    const QList<framework::SideBarTiles>& tiles = _authStore->sidebarTiles();
    if (index >= 0 && index < tiles.size()) Global::go(u'/' + tiles[index].key);
}

void TabScreen::followLocation(const QString& location) {
    // "/subject/detail/3?x=1" belongs to the tile "subject".
    _currentKey = location.section(u'?', 0, 0).section(u'/', 0, 0, QString::SectionSkipEmpty);
    const QList<framework::SideBarTiles>& tiles = _authStore->sidebarTiles();
    for (int i = 0; i < tiles.size(); ++i) {
        if (tiles[i].key == _currentKey) _appStore->setTabIndex(i);
    }
    if (_sidebar) _sidebar->setCurrentKey(_currentKey);
}

void TabScreen::showSidebar(bool shown) {
    if (shown == bool(_sidebar)) return;
    if (!shown) {
        delete _sidebar;
        return;
    }
    _sidebar = new Sidebar(
        _appStore->tabIndex(), [this](int index) { onTap(index); },
        {.auth = _authStore, .languages = _languageStore}, this);
    _sidebar->setCurrentKey(_currentKey);
    _row->insertWidget(0, _sidebar);
}

}  // namespace client
