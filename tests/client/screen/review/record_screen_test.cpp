#include "client/screen/record_screen.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "client/screen/record/dataflow_filter.h"
#include "client/screen/record/record_list_cards.h"
#include "client/screen/record/record_patient_table.h"
#include "client/screen/review/review_fixture.h"
#include "client/stores/project_store.h"
#include "client/stores/research_store.h"
#include "framework/platform/paginator.h"

namespace {

using testing_support::waitUntil;

class RecordScreenTest : public testing_support::ReviewTest {
protected:
    client::RecordScreen* open() {
        router->go(QStringLiteral("/records"));
        auto* screen = page<client::RecordScreen>();
        EXPECT_NE(screen, nullptr);
        if (!screen) return nullptr;
        EXPECT_TRUE(waitUntil([this, screen] {
            return screen->table()->patients() && screen->table()->admissions() &&
                   research->adsPatientDetailTmp() && !research->isLoading();
        }));
        return screen;
    }
};

TEST_F(RecordScreenTest, OpensOnTheFirstAdmissionWithTheDefaultGroupChosen) {
    auto* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(appStore->showNavBar());
    const auto& first = screen->table()->admissions()->result->first();
    EXPECT_EQ(research->adsPatientDetailTmp()->info.empi, first.empi);
    EXPECT_EQ(screen->table()->admissions()->page.total, 45);
    ASSERT_TRUE(waitUntil([screen] { return screen->groupMenu()->count() > 0; }))
        << "the groups arrive 500 ms after they loaded";
    EXPECT_TRUE(projects->selectedGroup());
    EXPECT_EQ(screen->groupMenu()->currentData().toLongLong(), projects->taskGroupId());
    const auto views = screen->findChildren<client::AdmissionTaskView*>();
    ASSERT_FALSE(views.isEmpty());
    EXPECT_TRUE(views.first()->isSelected()) << "cards of the shown patient are marked";
    savePicture("record_screen");
}

TEST_F(RecordScreenTest, ASearchThatFindsNobodyKeepsTheFilterAndTheStoredQuery) {
    auto* screen = open();
    ASSERT_NE(screen, nullptr);
    auto* table = screen->table();
    EXPECT_EQ(table->patientView(), 1);
    table->tabs()->setCurrentIndex(1);
    table->filter()->keyword()->setText(QStringLiteral("无此人"));
    table->filter()->sortMenu()->setCurrentIndex(3);
    table->filter()->searchButton()->click();
    ASSERT_TRUE(waitUntil([table] { return table->patientView() == 0; }));
    EXPECT_TRUE(table->filter()->isVisible()) << "the filter stays above 暂无病人";
    EXPECT_EQ(server->requestsTo(QStringLiteral("/workbench/patientPage")).last().body.dump(),
              R"({"size":20,"current":1,"sort":"stars","order":"desc","name":"无此人",)"
              R"("min":0,"max":100,"between":"score"})");
    ASSERT_TRUE(research->adsPatientPageQuery());
    EXPECT_EQ(research->adsPatientPageQuery()->size, 10) << "stored, never sent";

    table->filter()->keyword()->clear();
    table->filter()->searchButton()->click();
    ASSERT_TRUE(waitUntil([table] { return table->patientView() == 1; }));
}

TEST_F(RecordScreenTest, RandomAdmissionsShowOnePageAndSearchPagesAgain) {
    auto* screen = open();
    ASSERT_NE(screen, nullptr);
    auto* table = screen->table();
    table->randomAdmissions();
    ASSERT_TRUE(waitUntil([table] { return table->admissions()->page.size == 50; }));
    EXPECT_EQ(table->admissionPager()->pageCount(), 1);
    EXPECT_EQ(table->admissions()->result->size(), 45);
    table->admissionKeyword()->setText(QStringLiteral("E1002"));
    table->queryAdmissionPage(1);
    ASSERT_TRUE(waitUntil([table] { return table->admissions()->page.size == 20; }));
    EXPECT_EQ(table->admissions()->page.total, 12);
    EXPECT_EQ(table->admissionPager()->pageCount(), 1);
    table->admissionKeyword()->setText(QStringLiteral("无此病历"));
    table->queryAdmissionPage(1);
    ASSERT_TRUE(waitUntil([table] { return table->admissionView() == 0; })) << "暂无病历";
}

TEST_F(RecordScreenTest, AFailedOrOutdatedDetailNeverReplacesTheShownPatient) {
    auto* screen = open();
    ASSERT_NE(screen, nullptr);
    auto* table = screen->table();
    const QString shown = research->adsPatientDetailTmp()->info.empi;
    server->injectFault(QStringLiteral("/workbench/patientDetail/E1002/-1"), {.envelopeCode = 500});
    table->open(QStringLiteral("E1002"), -1);
    EXPECT_TRUE(research->isLoading());
    ASSERT_TRUE(waitUntil([this] { return !research->isLoading(); })) << "cleared on failure";
    EXPECT_EQ(research->adsPatientDetailTmp()->info.empi, shown);

    table->open(QStringLiteral("E1003"), -1);  // answers after 2 s
    table->open(QStringLiteral("E1002"), -1);
    ASSERT_TRUE(waitUntil([this] {
        return !research->isLoading() && research->adsPatientDetailTmp()->info.empi == "E1002";
    }));
    ASSERT_TRUE(waitUntil([this] { return dio->dio().requestsInFlight() == 0; }));
    EXPECT_EQ(research->adsPatientDetailTmp()->info.empi, "E1002") << "the late reply is dropped";
    EXPECT_FALSE(research->isLoading());
}

}  // namespace
