#include "client/routers/subject_routes.h"

#include "client/screen/subject_screen.h"

namespace client {

void registerSubjectRoutes(RouteTable& table) {
    framework::Route subject;
    subject.path = QStringLiteral("/subject");
    subject.navBar = framework::NavBar::shown;
    subject.builder = [](const framework::RouteState&) { return new SubjectScreen; };
    table.shellRoutes.push_back(std::move(subject));
}

}  // namespace client
