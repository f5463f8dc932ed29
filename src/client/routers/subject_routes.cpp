#include "client/routers/subject_routes.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "client/screen/internal_subject.h"
#include "client/screen/resources_screen.h"
#include "client/screen/subject/subject_data_entry.h"
#include "client/screen/subject_screen.h"
#include "framework/config/config.h"
#include "framework/platform/router.h"
#include "framework/widgets/screen_furniture.h"

namespace client {

namespace {

// The detail page outside the internal environment until it is built: "暂无数据" and a way back.
QWidget* detailPending() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* back = new QPushButton(QStringLiteral("返回"), page);
    back->setObjectName(QStringLiteral("back"));
    QObject::connect(back, &QPushButton::clicked, page, [page] {
        framework::Router* router = framework::Router::of(page);
        if (router && router->canPop()) router->pop();
    });
    layout->addWidget(back, 0, Qt::AlignLeft);
    layout->addWidget(new framework::Empty(QStringLiteral("暂无数据"), {}, page), 1);
    return page;
}

framework::Route detailRoute(QString path, std::function<int(const framework::RouteState&)> tab,
                             bool readsSubjectMode) {
    framework::Route route;
    route.path = std::move(path);
    route.navBar = framework::NavBar::hidden;
    route.builder = [tab = std::move(tab),
                     readsSubjectMode](const framework::RouteState& state) -> QWidget* {
        if (!framework::Config::isInternal) return detailPending();
        const bool subjectMode =
            readsSubjectMode &&
            state.extraMap().value(QStringLiteral("isSubjectMode"), false).toBool();
        return new InternalSubject(tab(state), subjectMode);
    };
    return route;
}

}  // namespace

void registerSubjectRoutes(RouteTable& table) {
    framework::Route subject;
    subject.path = QStringLiteral("/subject");
    subject.navBar = framework::NavBar::shown;
    subject.builder = [](const framework::RouteState&) { return new SubjectScreen; };
    subject.routes.push_back(detailRoute(
        QStringLiteral("detail"), [](const framework::RouteState&) { return 1; }, true));
    subject.routes.push_back(detailRoute(
        QStringLiteral("detail/:tabIndex"),
        [](const framework::RouteState& state) {
            return state.intPathParameter(QStringLiteral("tabIndex"));
        },
        false));
    framework::Route resources;
    resources.path = QStringLiteral("resources");
    resources.kind = framework::PageKind::slide;
    resources.navBar = framework::NavBar::hidden;
    resources.builder = [](const framework::RouteState&) { return new ResourcesScreen; };
    subject.routes.push_back(std::move(resources));
    table.shellRoutes.push_back(std::move(subject));

    framework::Route entry;
    entry.path = QStringLiteral(
        "/subject/detail/entry/:tableType/:jsonId/:targetId/:parentId/:groupId/:nodeId/:revertId/"
        ":revertType/:revertNodeId/:twinId");
    entry.navBar = framework::NavBar::hidden;
    entry.builder = [](const framework::RouteState& state) -> QWidget* {
        const std::optional<SubjectDataEntryParams> params = SubjectDataEntryParams::from(state);
        if (!params) return nullptr;
        return new SubjectDataEntry(*params);
    };
    table.shellRoutes.push_back(std::move(entry));
}

}  // namespace client
