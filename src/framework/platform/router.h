#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "framework/platform/navigator.h"
#include "framework/platform/route.h"

namespace framework {

struct RouterConfig {
    // The key of the root navigator; may be null.
    NavigatorKey* navigatorKey = nullptr;
    std::vector<Route> routes;
    // Asked before every navigation with the state of the location about to open (its
    // parameters are those of the matched routes; none when nothing matched): another location
    // to open instead, or nullopt to open this one.
    std::function<std::optional<QString>(const RouteState&)> redirect;
    // More redirects than this in one navigation, or a redirect back to a location already
    // visited in it, end on the error page.
    int redirectLimit = 5;
    QString initialLocation = QStringLiteral("/");
    // The shell (by its navigator key) that shows the error page of a location that cannot
    // open, so that the shell stays around it; null or unset: the error page fills the root
    // navigator.
    std::function<NavigatorKey*(const RouteState&)> errorShell;
    // Where the error page's home button leads; "/" when unset.
    std::function<QString()> homeLocation;
};

// Maps URL-style locations ("/subject/detail/3?tab=x") to pages through a route table, on a
// root navigator with nested shells.
//
// go(location) replaces the whole stack with the pages of the matched chain (a parent route's
// page lies under its child's); pages and shells that the old and the new stack share stay
// alive. push(location) puts only the matched route's page on top (inside the current shell
// when the route belongs to it); pop() returns to the page below and completes the push. A
// location that matches nothing, a failing page builder or a redirect loop shows the router's
// error page (inside the shell that RouterConfig::errorShell names); from it, back returns to
// the page below or, after a go, to the location shown before. UI thread only.
class LeaveGuard;

class Router : public QObject {
    Q_OBJECT
public:
    explicit Router(RouterConfig config, QObject* parent = nullptr);
    ~Router() override;

    // The root navigator; the first call builds it at the initial location. The caller puts it
    // into its window, which then owns it; the router deletes it only while it has no parent.
    Navigator* navigator();

    // A page it would remove that holds marked UnsavedWork (unsaved_work.h) is asked first (its
    // LeaveGuard, or the standard question); then the go runs after the answer, and not at all
    // when the answer is no or another navigation came in between.
    void go(const QString& location, const QVariant& extra = {});
    // Completes with the value the pushed page is popped with; invalid when a go removes it.
    // A location that cannot open pushes the error page instead, which completes the same way.
    QCoro::Task<QVariant> push(QString location, QVariant extra = {});
    bool canPop() const;
    // Pops the top page of the innermost navigator that has more than one; does nothing when
    // no navigator has.
    void pop(const QVariant& result = {});
    // Whether back() leads anywhere: a page to pop, an error page, or a page that hides the
    // shell's navigation bar (which has no other way out) away from the home location.
    bool canGoBack() const;
    // Pops when a page lies below; otherwise an error page goes where the user came from and a
    // page without the navigation bar goes home. Esc, Alt+Left, Backspace outside a text field
    // and the mouse's back button do this anywhere in the root navigator's window. A top page
    // that is (or holds) a LeaveGuard is asked first, and left only when it agrees; one that
    // holds marked UnsavedWork and no guard gets the standard question (askToLeaveUnsaved).
    void back();
    // Where the error page's home button leads (RouterConfig::homeLocation).
    QString homeLocation() const;

    // The current (top) page's location and state; empty before navigator() was called.
    QString location() const;
    RouteState state() const;

    // Whether a route of the table matches `location` (before any redirect).
    bool hasRoute(const QString& location) const;

    // The router of the navigator that `widget` lies in, or null.
    static Router* of(const QWidget* widget);

signals:
    void locationChanged(const QString& location);
    // The route that became current shows or hides the shell's navigation bar; routes that
    // leave it unchanged raise nothing. After a pop, a page that leaves it unchanged (or has no
    // route) takes the setting of the nearest page beneath it that has one, so that a page
    // popped off it does not leave the bar as that page set it.
    void navBarRequested(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Resolution {
        RouteState state;
        RouteMatch match;
        QString error;
    };

    Resolution resolve(const QString& location, const QVariant& extra) const;
    void syncStack(Navigator* navigator, const Resolution& resolution, std::size_t level,
                   qsizetype index);
    Navigator::Page buildPage(const Resolution& resolution, std::size_t level);
    std::shared_ptr<PageCompletion> pushPage(const QString& location, const QVariant& extra);
    void showError(const QString& location, const QString& message);
    Navigator::Page errorPage(const QString& location, const QString& message,
                              const QString& backLocation) const;
    // The navigator of the shell that shows the error page of `location`, or null. With
    // `build`, a shell not on the stack yet replaces the root's pages; without, only a shell
    // on top of the root counts.
    Navigator* errorNavigator(const QString& location, bool build);
    const Navigator::Page* topPage() const;
    // Where back() goes when nothing can be popped; empty when nowhere.
    QString backLocation() const;
    // `revealed`: the top page is shown again after a pop.
    void announce(bool revealed = false);
    // What the shown page does to the navigation bar: its route's setting, or, when `revealed`
    // and it has none, that of the nearest page beneath it (in its navigator, then in the
    // navigators around it) that has one.
    NavBar shownNavBar(bool revealed) const;
    // back() once the top page agreed to be left.
    void goBack();
    // go() once the pages it removes agreed to be left.
    void goNow(const QString& location, const QVariant& extra);
    // The pages (shells included) that syncStack would remove from `navigator` on.
    void leavingPages(const Navigator* navigator, const Resolution& resolution, std::size_t level,
                      qsizetype index, std::vector<QWidget*>& leaving) const;
    // Asks each page that still holds unsaved work, in turn: its LeaveGuard, or the standard
    // question. True when every one agreed.
    static QCoro::Task<bool> askToLeave(std::vector<QPointer<QWidget>> pages);
    // The LeaveGuard that `page` is or holds, or null.
    static LeaveGuard* guardOf(QWidget* page);

    RouterConfig _config;
    QPointer<Navigator> _root;
    // The page being asked whether it may be left.
    QPointer<QWidget> _askingToLeave;
    // Counts navigations, so that a go whose question another navigation overtook does not run.
    quint64 _navigations = 0;
};

}  // namespace framework
