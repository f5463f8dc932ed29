#include "client/features/subject/internal_subject_fixture.h"

#include <QLabel>
#include <algorithm>

#include "client/data/project_api.h"
#include "client/data/project_repository.h"
#include "client/data/stores/project_store.h"
#include "client/features/common/profile_detail_factory.h"
#include "client/features/subject/nav_entry_view.h"
#include "client/features/subject/subject_routes.h"
#include "framework/components/nav_content_item_card.h"
#include "framework/platform/confirm_dialog.h"
#include "models/api/device_api.h"
#include "models/api/subject_api.h"
#include "models/api/user_api.h"
#include "models/stores/hospital_store.h"
#include "models/stores/user_store.h"
#include "widgets/api/ema_api.h"
#include "widgets/api/hospital_api.h"

namespace testing_support {

void InternalSubjectTest::SetUp() {
    ShellTest::SetUp();
    users = std::make_shared<models::UserStore>();
    hospital = std::make_shared<models::HospitalStore>();
    auto& locator = framework::getIt();
    locator.registerSingleton<models::UserStore>(users);
    // The subject list lies under the detail page.
    auto projectApi = std::make_shared<client::ProjectApi>(dio);
    locator.registerSingleton<client::ProjectApi>(projectApi);
    locator.registerSingleton<models::UserApi>(std::make_shared<models::UserApi>(dio));
    // The general detail page of the same routes, outside the internal environment.
    locator.registerSingleton<models::DeviceApi>(std::make_shared<models::DeviceApi>(dio));
    locator.registerSingleton<widgets::EmaApi>(std::make_shared<widgets::EmaApi>(dio));
    auto projects = std::make_shared<client::ProjectStore>(
        std::make_shared<client::ProjectRepository>(projectApi));
    locator.registerSingleton<client::ProjectStore>(projects);
    locator.registerSingleton<models::HospitalStore>(hospital);
    locator.registerSingleton<widgets::HospitalApi>(std::make_shared<widgets::HospitalApi>(dio));
    client::RouteTable table;
    client::registerSubjectRoutes(table);
    for (framework::Route& route : table.shellRoutes) extraShellRoutes.push_back(route);
    captureShellRoute(QStringLiteral("/start"));
    loginDemo();
    // The subject list has loaded the account's groups before it opens a subject.
    runTask(projects->getAllProjects());
    runTask(projects->getAllGroups());
    openWindow();
}

void InternalSubjectTest::TearDown() {
    waitUntil([this] { return dio->dio().requestsInFlight() == 0; });
    window.reset();
    router.reset();
    auto& locator = framework::getIt();
    locator.unregister<client::ProfileDetailFactory>();
    locator.unregister<widgets::HospitalApi>();
    locator.unregister<models::HospitalStore>();
    locator.unregister<client::ProjectStore>();
    locator.unregister<widgets::EmaApi>();
    locator.unregister<models::DeviceApi>();
    locator.unregister<models::UserApi>();
    locator.unregister<client::ProjectApi>();
    locator.unregister<models::UserStore>();
    ShellTest::TearDown();
}

models::UserSubject InternalSubjectTest::subject(qint64 id) {
    return runTask(getIt<models::SubjectApi>()->querySubjectById(id));
}

void InternalSubjectTest::useClinicalEdition() {
    runTask(languages->changeLanguage(QStringLiteral("zh"), QStringLiteral("CN")));
}

int InternalSubjectTest::toastCount(const QString& text) const {
    return int(std::count(events.begin(), events.end(), BusEvent{QStringLiteral("toast"), text}));
}

framework::ConfirmDialog* InternalSubjectTest::confirmDialog(const QString& message) {
    framework::ConfirmDialog* found = nullptr;
    waitUntil([&] {
        for (auto* d : window->findChildren<framework::ConfirmDialog*>()) {
            if (d->isVisible() && d->messageLabel()->text() == message) found = d;
        }
        return found != nullptr;
    });
    return found;
}

qsizetype InternalSubjectTest::queries(const QString& path) const {
    return server->requestsTo(path).size();
}

framework::NavContentItemCard* InternalSubjectTest::entryCard(client::NavEntryView* view, int i) {
    return qobject_cast<framework::NavContentItemCard*>(view->entryCards().value(i));
}

void InternalSubjectTest::closedProject() {
    framework::UserProject project;
    project.id = 2;
    project.dutyMode = 1;
    users->setUserProject(project);
}

}  // namespace testing_support
