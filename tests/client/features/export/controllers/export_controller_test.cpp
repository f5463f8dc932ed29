#include "client/features/export/controllers/export_controller.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

#include "client/data/export/export_api_service.h"
#include "client/data/export/export_service.h"
#include "client/data/project_api.h"
#include "client/data/stores/export_store.h"
#include "client/features/export/widgets/subject_card_delegate.h"
#include "client/features/export/widgets/subject_list_card.h"
#include "devserver/http_types.h"
#include "framework/core/json/json.h"
#include "framework/platform/file_picker.h"
#include "models/api/export_api.h"
#include "models/api/item_config_api.h"
#include "models/api/mirror_api.h"
#include "models/api/subject_api.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using models::ExportScheme;
using testing_support::runTask;

models::UserSubject subjectAt(qint64 id, qint64 baseTime) {
    models::UserSubject s;
    s.id = id;
    s.userId = id + 100;
    s.baseTime = baseTime;
    return s;
}

framework::NavContentNodeData entry(std::optional<qint64> jsonId, std::optional<qint64> tableType,
                                    QString text) {
    framework::NavContentNodeData e;
    e.jsonId = jsonId;
    e.tableType = tableType;
    e.text = std::move(text);
    return e;
}

class ExportControllerTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        auto exportApi = std::make_shared<models::ExportApi>(dioClient);
        store = std::make_shared<client::ExportStore>(
            std::make_shared<client::ExportApiService>(
                exportApi, std::make_shared<models::MirrorApi>(dioClient)),
            std::make_shared<client::ExportService>(nullptr));
        controller = std::make_shared<client::ExportController>(
            exportApi, store, std::make_shared<models::ItemConfigApi>(dioClient),
            std::make_shared<client::ProjectApi>(dioClient),
            std::make_shared<models::SubjectApi>(dioClient));
        controller->subjects = {subjectAt(1, 1000), subjectAt(2, 2000), subjectAt(3, 0),
                                subjectAt(4, 3000)};
    }
    std::shared_ptr<client::ExportStore> store;
    std::shared_ptr<client::ExportController> controller;
};

TEST_F(ExportControllerTest, TheSchemeFollowsTheNumberOfSelectedSubjects) {
    controller->toggleSubjectSelection(1, true);
    EXPECT_EQ(store->config().scheme, ExportScheme::timeSeries);
    controller->toggleSubjectSelection(2, true);
    EXPECT_EQ(store->config().scheme, ExportScheme::multiSheet);
    store->updateScheme(ExportScheme::wideSnapshot);
    controller->toggleSubjectSelection(4, true);
    EXPECT_EQ(store->config().scheme, ExportScheme::wideSnapshot) << "a cohort choice is kept";
    controller->toggleSubjectSelection(4, false);
    controller->toggleSubjectSelection(2, false);
    EXPECT_EQ(store->config().scheme, ExportScheme::timeSeries);
    store->updateScheme(ExportScheme::multiSheet);
    controller->toggleSubjectSelection(1, false);
    EXPECT_EQ(store->config().scheme, ExportScheme::multiSheet) << "none selected: unchanged";
    EXPECT_TRUE(store->selectedSubjectIds().isEmpty());
}

TEST_F(ExportControllerTest, SelectedSubjectsSurviveANewSubjectList) {
    controller->toggleSubjectSelection(2, true);
    controller->toggleSubjectSelection(1, true);
    controller->subjects = {subjectAt(9, 5000)};  // a search replaced the list
    controller->toggleSubjectSelection(9, true);
    EXPECT_EQ(controller->selectedSubjectIds, (QList<qint64>{2, 1, 9}));
    EXPECT_EQ(store->selectedSubjectIds(), (QList<qint64>{2, 1, 9}));
    EXPECT_EQ(store->selectedUserIds(), (QList<qint64>{102, 101, 109}));
}

TEST_F(ExportControllerTest, TheEnrolmentWindowFiltersAndPrunes) {
    controller->toggleSelectAllSubjects();
    EXPECT_EQ(store->selectedSubjectIds().size(), 4);
    controller->updateBaseTimeRange(0, 2000);
    QList<qint64> shown;
    for (const auto& s : controller->filteredSubjects()) shown.append(s.id);
    EXPECT_EQ(shown, (QList<qint64>{1, 2})) << "enrolment 0 is hidden, bounds inclusive";
    EXPECT_EQ(store->selectedSubjectIds(), (QList<qint64>{1, 2}));
    controller->toggleSelectAllSubjects();
    EXPECT_TRUE(store->selectedSubjectIds().isEmpty());

    controller->updateBaseTimeRange(3000, 1000);
    EXPECT_TRUE(store->errorMessage());
    EXPECT_EQ(store->baseEndTime(), 2000) << "a refused window changes nothing";
    controller->updateBaseTimeRange(0, 0);
    EXPECT_EQ(controller->filteredSubjects().size(), 4);
}

TEST_F(ExportControllerTest, NavigationOffersEachTypedEntryOnce) {
    framework::NavCategory first;
    first.list = {entry(12, 10, "量表"), entry(0, 10, "零"), entry(std::nullopt, 10, "无"),
                  entry(3, 7, "表单"), entry(8, 5, "其他")};
    framework::NavCategory second;
    second.list = {entry(12, 10, "量表again"), entry(13, 10, "量表二")};
    controller->quizConfigs = {{.id = 99, .name = "租户问卷"}};
    EXPECT_EQ(controller->filteredQuizConfigs().size(), 1) << "no navigation: the tenant's list";
    controller->groupNavCategories = {first, second};
    const auto quizzes = controller->filteredQuizConfigs();
    ASSERT_EQ(quizzes.size(), 2);
    EXPECT_EQ(quizzes[0].id, 12);
    EXPECT_EQ(quizzes[0].name, "量表");
    EXPECT_EQ(quizzes[1].id, 13);
    ASSERT_EQ(controller->filteredFormConfigs().size(), 1);
    controller->filterByGroupNav = false;
    EXPECT_EQ(controller->filteredQuizConfigs()[0].id, 99);
}

TEST_F(ExportControllerTest, SelectAllTogglesDataTypes) {
    for (qint64 type : {1, 2, 3, 4}) controller->togglePatientDataType(type, true);
    controller->toggleSelectAllPatientDataTypes();
    EXPECT_EQ(store->selectedPatientDataTypes(), (QList<qint64>{1, 2, 3, 4, 99}));
    controller->toggleSelectAllPatientDataTypes();
    EXPECT_TRUE(store->selectedPatientDataTypes().isEmpty());

    controller->toggleSelectAllDeviceHealthDataTypes();
    EXPECT_EQ(store->selectedDeviceHealthDataTypes(), (QList<qint64>{1, 3, 5, 6, 8, 9, 10}));
    controller->toggleSelectAllDeviceHealthDataTypes();
    EXPECT_TRUE(store->selectedDeviceHealthDataTypes().isEmpty());

    controller->toggleSelectAllQuizzes();  // nothing offered: the lists are still rewritten
    EXPECT_TRUE(store->selectedQuizIds().isEmpty());
    testing_support::waitUntil([this] { return !controller->isLoadingPatientMetadata; });
}

TEST_F(ExportControllerTest, SelectAllTogglesTheOfferedQuizzesAndForms) {
    using Controller = client::ExportController;
    struct Case {
        const char* name;
        void (Controller::*toggleOne)(qint64, bool);
        void (Controller::*toggleAll)();
        QList<qint64> (*stored)(const client::ExportStore&);
        const char* metadataPath;
    };
    const Case cases[] = {
        {"quiz", &Controller::toggleQuizSelection, &Controller::toggleSelectAllQuizzes,
         [](const client::ExportStore& s) { return s.selectedQuizIds(); },
         "/user/queryQuizMetadataList"},
        {"form", &Controller::toggleFormSelection, &Controller::toggleSelectAllForms,
         [](const client::ExportStore& s) { return s.selectedFormIds(); },
         "/user/queryFormMetadataList"},
    };
    controller->filterByGroupNav = false;
    controller->quizConfigs = {{.id = 5, .name = "一"}, {.id = 6, .name = "二"}};
    controller->formConfigs = {{.id = 5, .name = "一"}, {.id = 6, .name = "二"}};
    int loads = 0;
    controller->onChanged = [&loads] { ++loads; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loads = 0;
        ((*controller).*c.toggleOne)(42, true);  // selected, but no longer offered
        ((*controller).*c.toggleOne)(5, true);
        ((*controller).*c.toggleAll)();
        EXPECT_EQ(c.stored(*store), (QList<qint64>{42, 5, 6}));
        ASSERT_TRUE(testing_support::waitUntil([&loads] { return loads == 3; }));
        const auto asked = server->requestsTo(c.metadataPath);
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_EQ(asked.last().body["ids"], framework::Json::parse("[5,6]"))
            << "every offered config";

        ((*controller).*c.toggleAll)();
        EXPECT_EQ(c.stored(*store), (QList<qint64>{42})) << "only the offered ones are cleared";
        EXPECT_EQ(server->requestsTo(c.metadataPath).size(), asked.size()) << "nothing to fetch";
    }
}

TEST_F(ExportControllerTest, SubjectPagesLoadOnlyForAChosenProject) {
    runTask(controller->loadSubjects(true));
    EXPECT_TRUE(server->requestsTo("/workbench/querySubjectPage").isEmpty());
    controller->selectedProject = framework::UserProject{};
    controller->selectedProject->id = 1;
    controller->subjectKeyword = QStringLiteral("张");
    runTask(controller->loadSubjects(true));
    const auto body = server->requestsTo("/workbench/querySubjectPage").last().body;
    EXPECT_EQ(body["size"], 20);
    EXPECT_EQ(body["groupId"], -1);
    EXPECT_EQ(body["keyword"], "张");
    EXPECT_EQ(controller->currentPage, 2);
    EXPECT_FALSE(controller->isLoadingSubjects);
}

// The groups offered are those the subject pages list, the follow-up group with its 77.
TEST_F(ExportControllerTest, TheFirstProjectOffersTheGroupsOfTheSubjectPages) {
    runTask(controller->loadResearchGroups(1));
    QStringList names;
    for (const auto& g : controller->groups) names << g.name;
    EXPECT_EQ(names, (QStringList{"干预组", "随访组", "对照组", "停用组"}));
    controller->selectedProject = framework::UserProject{};
    controller->selectedProject->id = 1;
    controller->selectedGroup = controller->groups.at(1);
    controller->subjects.clear();
    runTask(controller->loadSubjects(true));
    for (int page = 0; page < 5 && controller->hasMoreSubjects; ++page) {
        runTask(controller->loadSubjects());
    }
    EXPECT_EQ(server->requestsTo("/workbench/querySubjectPage").last().body["groupId"], 10);
    EXPECT_EQ(controller->subjects.size(), 77);
}

TEST_F(ExportControllerTest, FailedSubjectPagesBackOffThenStopUntilARetry) {
    controller->selectedProject = framework::UserProject{};
    controller->selectedProject->id = 1;
    server->injectFault("/workbench/querySubjectPage", {.envelopeCode = 500, .times = 6});
    EXPECT_FALSE(controller->subjectRetryDelayMs()) << "nothing failed yet";
    QList<int> delays;
    for (int i = 0; i < 6; ++i) {
        EXPECT_ANY_THROW(runTask(controller->loadSubjects()));
        delays.append(controller->subjectRetryDelayMs().value_or(-1));
    }
    EXPECT_EQ(delays, (QList<int>{1000, 2000, 4000, 8000, 16000, -1}));
    EXPECT_TRUE(controller->subjectPagingStopped());
    EXPECT_EQ(controller->currentPage, 1) << "a failed page is asked again";

    runTask(controller->retrySubjects());
    EXPECT_EQ(controller->subjectPageFailures, 0);
    EXPECT_FALSE(controller->subjectPagingStopped());
    EXPECT_EQ(controller->currentPage, 2);

    server->injectFault("/workbench/querySubjectPage", {.envelopeCode = 500});
    EXPECT_ANY_THROW(runTask(controller->loadSubjects(true)));
    EXPECT_EQ(controller->subjectPageFailures, 1);
    runTask(controller->loadSubjects(true));
    EXPECT_EQ(controller->subjectPageFailures, 0) << "a good page starts over";
}

TEST_F(ExportControllerTest, SubjectCardsArePaintedAndATapTogglesAnEnabledOne) {
    controller->selectedProject = framework::UserProject{};
    controller->selectedProject->id = 1;
    controller->selectedSubjectIds = {2};
    client::SubjectListCard card;
    card.resize(700, 520);
    card.show();
    QList<std::pair<qint64, bool>> toggles;
    QObject::connect(&card, &client::SubjectListCard::subjectToggled, &card,
                     [&](qint64 id, bool on) {
                         toggles.append({id, on});
                     });
    card.refresh(*controller, true);
    QCoreApplication::processEvents();
    QListView* list = card.list();
    ASSERT_EQ(list->model()->rowCount(), 4);
    const QRect first = list->visualRect(list->model()->index(0, 0));
    const QRect second = list->visualRect(list->model()->index(1, 0));
    const QRectF firstCard = client::SubjectCardDelegate::cardRect(QRectF(first));
    const QRectF secondCard = client::SubjectCardDelegate::cardRect(QRectF(second));
    EXPECT_EQ(firstCard.size(), QSizeF(180, 130));
    EXPECT_EQ(secondCard.left() - firstCard.right(), 12) << "cards 12 pixels apart";
    // The selected card is painted in the primary colour, the other white.
    const QImage picture = list->viewport()->grab().toImage();
    const QColor plain = picture.pixelColor(first.left() + 90, first.top() + 70);
    const QColor chosen = picture.pixelColor(second.left() + 90, second.top() + 70);
    EXPECT_EQ(plain, QColor(Qt::white));
    EXPECT_NE(chosen, QColor(Qt::white));

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(toggles, (QList<std::pair<qint64, bool>>{{1, true}, {2, false}}));

    toggles.clear();
    card.refresh(*controller, false);
    QCoreApplication::processEvents();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 0)).center());
    EXPECT_TRUE(toggles.isEmpty()) << "a disabled card is inert";
}

}  // namespace
