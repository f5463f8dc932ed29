#include "client/routers/subject_routes.h"

#include "client/screen/internal_subject.h"
#include "client/screen/subject/detail/subject_detail.h"
#include "client/screen/subject_screen.h"
#include "framework/config/config.h"
#include "framework/platform/router.h"

namespace client {

namespace {

framework::Route detailRoute(QString path, std::function<int(const framework::RouteState&)> tab) {
    framework::Route route;
    route.path = std::move(path);
    route.navBar = framework::NavBar::hidden;
    route.builder = [tab = std::move(tab)](const framework::RouteState& state) -> QWidget* {
        if (!framework::Config::isInternal) return new SubjectDetail(tab(state));
        return new InternalSubject(tab(state));
    };
    return route;
}

}  // namespace

void registerSubjectRoutes(RouteTable& table) {
    framework::Route subject;
    subject.path = QStringLiteral("/subject");
    subject.navBar = framework::NavBar::shown;
    subject.builder = [](const framework::RouteState&) { return new SubjectScreen; };
    subject.routes.push_back(
        detailRoute(QStringLiteral("detail"), [](const framework::RouteState&) { return 1; }));
    subject.routes.push_back(
        detailRoute(QStringLiteral("detail/:tabIndex"), [](const framework::RouteState& state) {
            return state.intPathParameter(QStringLiteral("tabIndex"));
        }));
    table.shellRoutes.push_back(std::move(subject));
}

}  // namespace client
