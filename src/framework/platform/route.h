#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

class QWidget;

namespace framework {

class Navigator;
class NavigatorKey;

// A location could not be turned into a page: a path value is malformed, or redirects loop.
class RouteError : public std::runtime_error {
public:
    explicit RouteError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// What a page builder knows about the location it is built for.
struct RouteState {
    // As navigated, with its query ("/subject/detail/3?from=list").
    QString location;
    // The location without its query.
    QString path;
    // The part of `path` that the route being built (and its parents) matched.
    QString matchedLocation;
    // The route's pattern joined to its parents' ("/subject/detail/:tabIndex").
    QString fullPath;
    // The values of every ":name" segment matched so far, percent-decoded.
    QHash<QString, QString> pathParameters;
    // Percent-decoded; a key given twice keeps its first value.
    QHash<QString, QString> queryParameters;
    // The object handed to go or push; invalid when none was.
    QVariant extra;

    // Throws RouteError when the route declares no such parameter.
    QString pathParameter(const QString& name) const;
    // The parameter as a decimal integer; throws RouteError when it is not one.
    int intPathParameter(const QString& name) const;
    std::optional<QString> queryParameter(const QString& name) const;
    // `extra` when it is a map, else the empty map.
    QVariantMap extraMap() const;
};

enum class PageKind {
    // Shown in place at once.
    material,
    // Slides in from the right over 150 ms and out again when popped.
    slide,
};

// What a route does to the shell's navigation bar when it becomes the current page.
enum class NavBar { unchanged, shown, hidden };

// Builds the page of a route; the navigator takes ownership. May throw (a malformed parameter):
// the router then shows its error page instead.
using PageBuilder = std::function<QWidget*(const RouteState&)>;
// Builds the widget around a shell's navigator. The shell puts `nested` into its own layout
// (taking ownership) and may move it between layouts later without losing its pages.
using ShellBuilder = std::function<QWidget*(const RouteState&, Navigator* nested)>;

// One entry of a route table. A plain route has a path (a top-level one starts with "/";
// a child's is relative to its parent, a leading "/" notwithstanding) and a page builder. A
// shell route (made by shellRoute) has no path: its children match as if they stood in its
// place, and their pages appear inside one shell widget that stays while the location moves
// between them.
struct Route {
    QString path;
    PageBuilder builder;
    PageKind kind = PageKind::material;
    NavBar navBar = NavBar::unchanged;
    std::vector<Route> routes;
    // A page outside the shell with a back arrow of its own: with nothing below it, the back
    // keys and the mouse's back button lead home, as the arrow does (a page without the
    // navigation bar always does so).
    bool backLeadsHome = false;

    bool shell = false;
    // Shell routes only: the key of the nested navigator, and the builder of the widget around
    // it (none: the nested navigator is the shell).
    NavigatorKey* navigatorKey = nullptr;
    ShellBuilder shellBuilder;

    static Route shellRoute(NavigatorKey* navigatorKey, ShellBuilder shellBuilder,
                            std::vector<Route> routes);
};

// The chain of routes, root first, that one location matched.
struct RouteMatch {
    struct Level {
        const Route* route = nullptr;
        QString matchedLocation;
        QString fullPath;
    };
    std::vector<Level> levels;
    QHash<QString, QString> pathParameters;

    bool found() const { return !levels.empty(); }
};

// Matches a path (no query) against a route list in declaration order, depth first: a route
// matches when its segments match the start of the path and either nothing is left or one of
// its children matches the rest. Empty segments (doubled or trailing slashes) are ignored.
RouteMatch matchRoutes(const std::vector<Route>& routes, const QString& path);

}  // namespace framework
