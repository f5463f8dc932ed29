#include "framework/platform/route.h"

#include <QStringList>
#include <QUrl>

namespace framework {

QString RouteState::pathParameter(const QString& name) const {
    const auto found = pathParameters.constFind(name);
    if (found == pathParameters.constEnd()) {
        throw RouteError(QStringLiteral("no path parameter \"%1\" in %2").arg(name, location));
    }
    return *found;
}

int RouteState::intPathParameter(const QString& name) const {
    const QString text = pathParameter(name);
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok) {
        throw RouteError(
            QStringLiteral("path parameter \"%1\" is not an integer: %2").arg(name, text));
    }
    return value;
}

std::optional<QString> RouteState::queryParameter(const QString& name) const {
    const auto found = queryParameters.constFind(name);
    if (found == queryParameters.constEnd()) return std::nullopt;
    return *found;
}

QVariantMap RouteState::extraMap() const {
    return extra.typeId() == QMetaType::QVariantMap ? extra.toMap() : QVariantMap{};
}

Route Route::shellRoute(NavigatorKey* navigatorKey, ShellBuilder shellBuilder,
                        std::vector<Route> routes) {
    Route route;
    route.shell = true;
    route.navigatorKey = navigatorKey;
    route.shellBuilder = std::move(shellBuilder);
    route.routes = std::move(routes);
    return route;
}

namespace {

QStringList routeSegments(const QString& path) {
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

QString joinedPath(const QString& parent, const QStringList& segments) {
    QString joined = parent == QStringLiteral("/") ? QString() : parent;
    for (const QString& segment : segments) joined += QLatin1Char('/') + segment;
    return joined.isEmpty() ? QStringLiteral("/") : joined;
}

// Tries `routes` against segments[pos...]; on success `out` holds the chain from this level on.
bool matchFrom(const std::vector<Route>& routes, const QStringList& segments, qsizetype pos,
               const QString& matched, const QString& fullPath, RouteMatch& out) {
    for (const Route& route : routes) {
        if (route.shell) {
            out.levels.push_back({&route, matched, fullPath});
            if (matchFrom(route.routes, segments, pos, matched, fullPath, out)) return true;
            out.levels.pop_back();
            continue;
        }
        const QStringList pattern = routeSegments(route.path);
        if (pattern.size() > segments.size() - pos) continue;
        QHash<QString, QString> parameters;
        bool matches = true;
        for (qsizetype i = 0; i < pattern.size() && matches; ++i) {
            const QString& expected = pattern[i];
            const QString& actual = segments[pos + i];
            if (expected.startsWith(QLatin1Char(':'))) {
                parameters.insert(expected.mid(1), actual);
            } else {
                matches = expected == actual;
            }
        }
        if (!matches) continue;
        const qsizetype next = pos + pattern.size();
        const QString routeMatched = joinedPath(matched, segments.mid(pos, pattern.size()));
        const QString routeFull = joinedPath(fullPath, pattern);
        const QHash<QString, QString> before = out.pathParameters;
        out.pathParameters.insert(parameters);
        out.levels.push_back({&route, routeMatched, routeFull});
        if (next == segments.size()) return true;
        if (matchFrom(route.routes, segments, next, routeMatched, routeFull, out)) return true;
        out.levels.pop_back();
        out.pathParameters = before;
    }
    return false;
}

}  // namespace

RouteMatch matchRoutes(const std::vector<Route>& routes, const QString& path) {
    QStringList segments = routeSegments(path);
    for (QString& segment : segments) segment = QUrl::fromPercentEncoding(segment.toUtf8());
    RouteMatch match;
    if (!matchFrom(routes, segments, 0, QStringLiteral("/"), QStringLiteral("/"), match)) {
        return {};
    }
    return match;
}

}  // namespace framework
