#include "framework/platform/router.h"

#include <QApplication>
#include <QCoroSignal>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcut>
#include <QUrlQuery>
#include <algorithm>

#include "framework/core/errors.h"
#include "framework/core/phone_masking.h"
#include "framework/platform/in_window_modal.h"
#include "framework/platform/leave_guard.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/router_error_page.h"
#include "framework/platform/unsaved_work.h"

Q_LOGGING_CATEGORY(lcRouter, "framework.router")

namespace framework {

namespace {

RouteState locationState(const QString& location, const QVariant& extra) {
    RouteState state;
    state.location = location;
    state.extra = extra;
    const qsizetype queryAt = location.indexOf(QLatin1Char('?'));
    state.path = queryAt < 0 ? location : location.left(queryAt);
    if (queryAt >= 0) {
        const QUrlQuery query(location.mid(queryAt + 1));
        for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
            if (!state.queryParameters.contains(key)) state.queryParameters.insert(key, value);
        }
    }
    return state;
}

RouteState levelState(const RouteState& location, const RouteMatch::Level& level) {
    RouteState state = location;
    state.matchedLocation = level.matchedLocation;
    state.fullPath = level.fullPath;
    return state;
}

// A location for info and warning lines: its route's pattern, since its values and query may be
// a phone number or a name; one that no route matches by its length.
QString loggedLocation(const std::vector<Route>& routes, const QString& location) {
    const RouteMatch match = matchRoutes(routes, locationState(location, {}).path);
    if (!match.found()) return QStringLiteral("<unmatched, %1 chars>").arg(location.size());
    return match.levels.back().fullPath;
}

QString routePageKey(const RouteMatch::Level& level) {
    return QString::number(reinterpret_cast<quintptr>(level.route), 16) + QLatin1Char('|') +
           level.matchedLocation;
}

// Whether syncStack keeps `existing` at the route level it stands at: the same page of the same
// location and, for the page a location ends on, one built for its query and extra.
bool keepsPage(const Navigator::Page& existing, const RouteMatch::Level& level, bool leaf,
               const RouteState& state) {
    if (existing.key != routePageKey(level)) return false;
    return !leaf || (existing.state.queryParameters == state.queryParameters &&
                     existing.state.extra == state.extra);
}

// The page's own LeaveGuard, or the standard question about its unsaved work; a failed question
// stays on the page.
QCoro::Task<bool> askToLeavePage(LeaveGuard* guard, QWidget* page, QStringList unsaved) {
    try {
        QCoro::Task<bool> asking =
            guard ? guard->mayLeave() : askToLeaveUnsaved(page, std::move(unsaved));
        co_return co_await std::move(asking);
    } catch (...) {
        qCWarning(lcRouter) << "Asking to leave a page (non-fatal):"
                            << errorText(std::current_exception());
    }
    co_return false;
}

}  // namespace

Router::Router(RouterConfig config, QObject* parent)
    : QObject(parent), _config(std::move(config)) {}

Router::~Router() {
    if (_root && !_root->parent()) delete _root;
}

Navigator* Router::navigator() {
    if (!_root) {
        _root = new Navigator(this, _config.navigatorKey);
        // Window-wide: the focus may rest on the shell's sidebar beside the page. A text field
        // keeps Backspace for itself.
        for (const QKeySequence& keys :
             {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left),
              QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::Key_Back)}) {
            connect(new QShortcut(keys, _root), &QShortcut::activated, this, &Router::back);
        }
        // The mouse's back button reaches the navigator when no page widget takes it.
        _root->installEventFilter(this);
        // An open drop-down list or menu keeps the back keys: a drop-down list closes itself on
        // the key's shortcut check without claiming the key, which would leave the page too.
        qApp->installEventFilter(this);
        go(_config.initialLocation);
    }
    return _root;
}

bool Router::hasRoute(const QString& location) const {
    return matchRoutes(_config.routes, locationState(location, {}).path).found();
}

Router::Resolution Router::resolve(const QString& location, const QVariant& extra) const {
    Resolution resolution;
    QString current = location;
    QStringList visited{current};
    int redirects = 0;
    while (true) {
        resolution.state = locationState(current, extra);
        resolution.match = matchRoutes(_config.routes, resolution.state.path);
        resolution.state.pathParameters = resolution.match.pathParameters;
        if (resolution.match.found()) {
            resolution.state.matchedLocation = resolution.match.levels.back().matchedLocation;
            resolution.state.fullPath = resolution.match.levels.back().fullPath;
        }
        if (!_config.redirect) return resolution;
        const std::optional<QString> next = _config.redirect(resolution.state);
        if (!next || *next == current) return resolution;
        if (visited.contains(*next)) {
            resolution.error = QStringLiteral("redirect loop: ") +
                               visited.join(QStringLiteral(" -> ")) + QStringLiteral(" -> ") +
                               *next;
            return resolution;
        }
        if (++redirects > _config.redirectLimit) {
            resolution.error =
                QStringLiteral("more than %1 redirects: ").arg(_config.redirectLimit) +
                visited.join(QStringLiteral(" -> "));
            return resolution;
        }
        visited << *next;
        current = *next;
    }
}

void Router::go(const QString& location, const QVariant& extra) {
    navigator();
    // A page the go would remove that holds unsaved work is asked first; the go runs once all
    // agree, and not at all when one refuses or a later navigation came first.
    std::vector<QPointer<QWidget>> asked;
    try {
        Resolution resolution = resolve(location, extra);
        // An error page may replace the whole stack: every page counts as leaving.
        if (!resolution.error.isEmpty() || !resolution.match.found()) resolution = {};
        std::vector<QWidget*> leaving;
        leavingPages(_root, resolution, 0, 0, leaving);
        for (QWidget* page : leaving) {
            if (!UnsavedWork::heldBy(page).isEmpty()) asked.emplace_back(page);
        }
    } catch (const std::exception&) {
        // The go below shows the failure.
    }
    if (asked.empty()) {
        goNow(location, extra);
        return;
    }
    if (_askingToLeave) return;
    _askingToLeave = asked.front();
    const quint64 navigation = ++_navigations;
    bindTo(
        this, askToLeave(std::move(asked)),
        [this, location, extra, navigation](bool leave) {
            _askingToLeave = nullptr;
            if (leave && navigation == _navigations) goNow(location, extra);
        },
        QStringLiteral("Leaving a page"));
}

void Router::leavingPages(const Navigator* navigator, const Resolution& resolution,
                          std::size_t level, qsizetype index,
                          std::vector<QWidget*>& leaving) const {
    const auto& levels = resolution.match.levels;
    // The pages syncStack keeps.
    while (level < levels.size() && index < navigator->depth()) {
        const Navigator::Page& existing = navigator->pages()[index];
        if (!keepsPage(existing, levels[level], level + 1 == levels.size(), resolution.state))
            break;
        if (levels[level].route->shell) {
            for (qsizetype i = index + 1; i < navigator->depth(); ++i) {
                leaving.push_back(navigator->pages()[i].widget);
            }
            leavingPages(existing.nested, resolution, level + 1, 0, leaving);
            return;
        }
        ++level;
        ++index;
    }
    for (qsizetype i = index; i < navigator->depth(); ++i) {
        leaving.push_back(navigator->pages()[i].widget);
    }
}

QCoro::Task<bool> Router::askToLeave(std::vector<QPointer<QWidget>> pages) {
    for (const QPointer<QWidget>& page : pages) {
        if (!page) continue;
        const QStringList unsaved = UnsavedWork::heldBy(page);
        if (unsaved.isEmpty()) continue;
        QCoro::Task<bool> asking = askToLeavePage(guardOf(page), page, unsaved);
        if (!co_await std::move(asking)) co_return false;
    }
    co_return true;
}

LeaveGuard* Router::guardOf(QWidget* page) {
    if (!page) return nullptr;
    if (auto* guard = dynamic_cast<LeaveGuard*>(page)) return guard;
    for (QWidget* inside : page->findChildren<QWidget*>()) {
        if (auto* guard = dynamic_cast<LeaveGuard*>(inside)) return guard;
    }
    return nullptr;
}

void Router::goNow(const QString& location, const QVariant& extra) {
    ++_navigations;
    try {
        const Resolution resolution = resolve(location, extra);
        if (!resolution.error.isEmpty()) {
            showError(location, resolution.error);
            return;
        }
        if (!resolution.match.found()) {
            showError(resolution.state.location, {});
            return;
        }
        syncStack(_root, resolution, 0, 0);
    } catch (const std::exception& error) {
        showError(location, QString::fromUtf8(error.what()));
        return;
    }
    announce();
}

void Router::syncStack(Navigator* navigator, const Resolution& resolution, std::size_t level,
                       qsizetype index) {
    const auto& levels = resolution.match.levels;
    // Keep the pages this stack shares with the new one.
    while (level < levels.size() && index < navigator->depth()) {
        const Navigator::Page& existing = navigator->pages()[index];
        if (!keepsPage(existing, levels[level], level + 1 == levels.size(), resolution.state))
            break;
        navigator->updateState(index, levelState(resolution.state, levels[level]));
        if (levels[level].route->shell) {
            navigator->truncate(index + 1);
            syncStack(existing.nested, resolution, level + 1, 0);
            return;
        }
        ++level;
        ++index;
    }
    navigator->truncate(index);
    for (; level < levels.size(); ++level) {
        Navigator::Page page = buildPage(resolution, level);
        Navigator* nested = page.nested;
        navigator->pushPage(std::move(page));
        if (nested) {
            syncStack(nested, resolution, level + 1, 0);
            return;
        }
    }
}

Navigator::Page Router::buildPage(const Resolution& resolution, std::size_t level) {
    const RouteMatch::Level& matched = resolution.match.levels[level];
    const Route& route = *matched.route;
    Navigator::Page page;
    page.key = routePageKey(matched);
    page.route = &route;
    page.state = levelState(resolution.state, matched);
    if (route.shell) {
        // The builder may adopt the navigator before it fails, and a failing widget's
        // destructor then deletes it: only a navigator still alive is deleted here.
        QPointer<Navigator> nested = new Navigator(this, route.navigatorKey);
        QWidget* shell = nested;
        if (route.shellBuilder) {
            try {
                shell = route.shellBuilder(page.state, nested);
            } catch (...) {
                delete nested.data();
                throw;
            }
            if (!shell) {
                delete nested.data();
                throw RouteError(QStringLiteral("the shell builder made no widget"));
            }
            if (!nested->parentWidget()) nested->setParent(shell);
        }
        page.nested = nested;
        page.widget = shell;
        return page;
    }
    if (!route.builder) throw RouteError(QStringLiteral("no page for ") + matched.fullPath);
    page.widget = route.builder(page.state);
    if (!page.widget) throw RouteError(QStringLiteral("no page built for ") + matched.fullPath);
    return page;
}

QCoro::Task<QVariant> Router::push(QString location, QVariant extra) {
    const std::shared_ptr<PageCompletion> completion = pushPage(location, extra);
    co_return co_await qCoro(completion.get(), &PageCompletion::completed);
}

std::shared_ptr<PageCompletion> Router::pushPage(const QString& location, const QVariant& extra) {
    navigator();
    ++_navigations;
    auto completion = std::make_shared<PageCompletion>();
    const auto pushError = [&](const QString& shown, const QString& message) {
        Navigator* target = errorNavigator(shown, false);
        Navigator::Page page = errorPage(shown, message, {});
        page.completion = completion;
        (target ? target : _root.data())->pushPage(std::move(page));
        announce();
    };
    try {
        const Resolution resolution = resolve(location, extra);
        if (!resolution.error.isEmpty() || !resolution.match.found()) {
            pushError(resolution.state.location, resolution.error);
            return completion;
        }
        const auto& levels = resolution.match.levels;
        const std::size_t leaf = levels.size() - 1;
        // Enter the shells that the current stack already shows on top.
        Navigator* target = _root;
        std::size_t level = 0;
        for (std::size_t i = 0; i < leaf; ++i) {
            if (!levels[i].route->shell) continue;
            const Navigator::Page* top = target->top();
            if (!top || top->route != levels[i].route || !top->nested) break;
            target = top->nested;
            level = i + 1;
        }
        // Shells not shown yet come with the page, holding only it.
        std::vector<Navigator::Page> pages;
        for (std::size_t i = level; i < leaf; ++i) {
            if (levels[i].route->shell) pages.push_back(buildPage(resolution, i));
        }
        pages.push_back(buildPage(resolution, leaf));
        pages.front().completion = completion;
        for (Navigator::Page& page : pages) {
            Navigator* nested = page.nested;
            target->pushPage(std::move(page));
            if (nested) target = nested;
        }
    } catch (const std::exception& error) {
        qCWarning(lcRouter).noquote()
            << "push" << loggedLocation(_config.routes, location) << "failed:" << error.what();
        pushError(location, QString::fromUtf8(error.what()));
        return completion;
    }
    announce();
    return completion;
}

bool Router::canPop() const {
    for (Navigator* n = _root; n; n = n->top() ? n->top()->nested.data() : nullptr) {
        if (n->depth() > 1) return true;
    }
    return false;
}

void Router::pop(const QVariant& result) {
    Navigator* target = nullptr;
    for (Navigator* n = _root; n; n = n->top() ? n->top()->nested.data() : nullptr) {
        if (n->depth() > 1) target = n;
    }
    if (!target) return;
    ++_navigations;
    target->popPage(result);
    // A page that a go built under its child carries the child's location; once it is on top,
    // the router is at the page's own location.
    if (const Navigator::Page* top = target->top();
        top && !top->nested && top->state.path != top->state.matchedLocation) {
        RouteState own = top->state;
        own.location = own.path = own.matchedLocation;
        own.queryParameters.clear();
        own.extra = {};
        target->updateState(target->depth() - 1, std::move(own));
    }
    announce(true);
}

bool Router::canGoBack() const { return canPop() || !backLocation().isEmpty(); }

void Router::back() {
    const Navigator::Page* page = topPage();
    QWidget* top = page ? page->widget.data() : nullptr;
    LeaveGuard* guard = guardOf(top);
    const QStringList unsaved = UnsavedWork::heldBy(top);
    if (!guard && unsaved.isEmpty()) {
        goBack();
        return;
    }
    // Only the page that was asked is left, and only once: a second back (or a go) while it asks
    // waits for the same answer.
    if (_askingToLeave) return;
    _askingToLeave = top;
    bindTo(
        this, askToLeavePage(guard, top, unsaved),
        [this, asked = QPointer<QWidget>(top)](bool leave) {
            _askingToLeave = nullptr;
            const Navigator::Page* now = topPage();
            if (leave && asked && now && now->widget == asked) goBack();
        },
        QStringLiteral("Leaving a page"));
}

void Router::goBack() {
    if (canPop()) {
        pop();
        return;
    }
    // The page agreed to be left already.
    if (const QString location = backLocation(); !location.isEmpty()) goNow(location, {});
}

QString Router::backLocation() const {
    const Navigator::Page* page = topPage();
    if (!page) return {};
    QString target;
    if (const auto* error = qobject_cast<const RouterErrorPage*>(page->widget.data())) {
        target = error->backLocation().isEmpty() ? homeLocation() : error->backLocation();
    } else if (page->route &&
               (page->route->navBar == NavBar::hidden || page->route->backLeadsHome)) {
        target = homeLocation();
    }
    return target == location() ? QString() : target;
}

bool Router::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && QApplication::activePopupWidget() &&
        isWindowBackKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return false;
    }
    // The type is asked first: the root's own destruction still sends it events, and reading
    // the guarded pointer then would cast a half-destroyed object.
    if (event->type() == QEvent::MouseButtonPress && watched == _root &&
        static_cast<QMouseEvent*>(event)->button() == Qt::BackButton && canGoBack()) {
        back();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

const Navigator::Page* Router::topPage() const {
    const Navigator::Page* page = _root ? _root->top() : nullptr;
    while (page && page->nested && page->nested->top()) page = page->nested->top();
    return page;
}

QString Router::location() const {
    const Navigator::Page* page = topPage();
    return page ? page->state.location : QString();
}

RouteState Router::state() const {
    const Navigator::Page* page = topPage();
    return page ? page->state : RouteState{};
}

Router* Router::of(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const auto* navigator = qobject_cast<const Navigator*>(w)) return navigator->router();
    }
    return nullptr;
}

QString Router::homeLocation() const {
    return _config.homeLocation ? _config.homeLocation() : QStringLiteral("/");
}

void Router::showError(const QString& location, const QString& message) {
    if (!message.isEmpty()) {
        qCWarning(lcRouter).noquote()
            << "cannot open" << loggedLocation(_config.routes, location) << ":" << message;
    }
    // Back leads where the user came from, past error pages shown on the way.
    QString back = this->location();
    if (const Navigator::Page* top = topPage()) {
        if (const auto* shown = qobject_cast<const RouterErrorPage*>(top->widget.data())) {
            back = shown->backLocation();
        }
    }
    if (back == location) back.clear();
    Navigator* target = nullptr;
    try {
        target = errorNavigator(location, true);
    } catch (const std::exception& error) {
        qCWarning(lcRouter).noquote()
            << "no shell around the error page of" << loggedLocation(_config.routes, location)
            << ":" << error.what();
    }
    if (!target) target = _root;
    target->truncate(0);
    target->pushPage(errorPage(location, message, back));
    announce();
}

Navigator* Router::errorNavigator(const QString& location, bool build) {
    NavigatorKey* key =
        _config.errorShell ? _config.errorShell(locationState(location, {})) : nullptr;
    if (!key) return nullptr;
    const auto shell =
        std::find_if(_config.routes.begin(), _config.routes.end(),
                     [key](const Route& r) { return r.shell && r.navigatorKey == key; });
    if (shell == _config.routes.end()) return nullptr;
    const Navigator::Page* top = _root->top();
    if (top && top->route == &*shell && top->nested) return top->nested;
    if (!build) return nullptr;
    for (qsizetype i = 0; i < _root->depth(); ++i) {
        const Navigator::Page& page = _root->pages()[i];
        if (page.route == &*shell && page.nested) {
            _root->truncate(i + 1);
            return page.nested;
        }
    }
    _root->truncate(0);
    // A top-level shell matches at "/", as it does for its own children.
    Resolution resolution;
    resolution.state = locationState(location, {});
    resolution.match.levels.push_back({&*shell, QStringLiteral("/"), QStringLiteral("/")});
    Navigator::Page page = buildPage(resolution, 0);
    Navigator* nested = page.nested;
    _root->pushPage(std::move(page));
    return nested;
}

Navigator::Page Router::errorPage(const QString& location, const QString& message,
                                  const QString& backLocation) const {
    Navigator::Page page;
    page.key = QStringLiteral("error|") + location;
    page.state = locationState(location, {});
    page.widget = new RouterErrorPage(location, message.isEmpty(), backLocation);
    return page;
}

void Router::announce(bool revealed) {
    qCInfo(lcRouter).noquote() << "location:" << loggedLocation(_config.routes, location());
    qCDebug(lcRouter).noquote() << "location:" << maskPhoneNumbers(location());
    Q_EMIT locationChanged(location());
    if (const NavBar navBar = shownNavBar(revealed); navBar != NavBar::unchanged) {
        Q_EMIT navBarRequested(navBar == NavBar::shown);
    }
}

NavBar Router::shownNavBar(bool revealed) const {
    std::vector<const Navigator*> chain;
    for (const Navigator* n = _root; n; n = n->top() ? n->top()->nested.data() : nullptr) {
        if (n->top()) chain.push_back(n);
    }
    // A page pushed without a route (or with one that leaves the bar alone) was shown with the
    // bar of the page it stands on; a page popped off it may have changed the bar since.
    for (auto n = chain.rbegin(); n != chain.rend(); ++n) {
        const std::vector<Navigator::Page>& pages = (*n)->pages();
        for (auto page = pages.rbegin(); page != pages.rend(); ++page) {
            const NavBar navBar = page->route ? page->route->navBar : NavBar::unchanged;
            if (navBar != NavBar::unchanged || !revealed) return navBar;
        }
    }
    return NavBar::unchanged;
}

}  // namespace framework
