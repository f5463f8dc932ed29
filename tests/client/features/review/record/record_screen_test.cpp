#include "client/features/review/record/record_screen.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "client/data/stores/project_store.h"
#include "client/data/stores/research_store.h"
#include "client/features/common/expandable_text.h"
#include "client/features/review/record/dataflow_filter.h"
#include "client/features/review/record/record_list_cards.h"
#include "client/features/review/record/record_patient_pane.h"
#include "client/features/review/record/record_patient_table.h"
#include "client/features/review/review_fixture.h"
#include "devserver/endpoints/project_directory.h"
#include "framework/platform/paginator.h"
#include "framework/platform/star_rating.h"
#include "models/hospital/record_section_text.h"
#include "support/run_task.h"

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

// The admission's text comes as Markdown with a heading mark per section: it reads as plain
// text, section by section, on the record browser and on the scoring and dialogue task screens.
TEST_F(RecordScreenTest, RecordTextsReadWithoutTheirMarkdownMarks) {
    auto* screen = open();
    ASSERT_NE(screen, nullptr);
    QStringList texts;
    for (const auto* t : screen->findChildren<client::ExpandableText*>()) texts << t->text();
    const QString all = texts.join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("科室："))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("\n主诉："))) << "each section on its own line";
    EXPECT_FALSE(all.contains(QLatin1Char('#'))) << all.toStdString();
    EXPECT_EQ(models::recordPlainText(QStringLiteral("#### 科室：精神科\n#### 主诉：失眠 #3\n")),
              QStringLiteral("科室：精神科\n主诉：失眠 #3\n"));
}

// The clinic researcher works in a task group of no project: its menu offers that group, and a
// diagnosis's "评分任务" creates the task in it.
TEST_F(RecordScreenTest, TheClinicAccountsTaskGroupIsOfferedAndTakesNewTasks) {
    const auto& s = server->settings();
    testing_support::runTask(store->loginByPwd(s.clinicPhone, s.clinicPassword));
    auto* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitUntil([screen] { return screen->groupMenu()->count() > 0; }));
    EXPECT_EQ(screen->groupMenu()->currentData().toLongLong(), devserver::kReviewTaskGroupId);
    EXPECT_EQ(screen->groupMenu()->currentText(), QStringLiteral("70组. 病历评审组"));

    for (auto* toggle : screen->findChildren<QPushButton*>(QStringLiteral("diagnosesToggle"))) {
        if (toggle->text() == QStringLiteral("展开")) QTest::mouseClick(toggle, Qt::LeftButton);
    }
    QPushButton* create = nullptr;
    waitUntil([screen, &create] {
        for (auto* b : screen->findChildren<QPushButton*>()) {
            if (b->text() == QStringLiteral("评分任务") && b->isVisibleTo(screen)) create = b;
        }
        return create != nullptr;
    });
    ASSERT_NE(create, nullptr);
    toasts->toasts.clear();
    QTest::mouseClick(create, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] {
        return !server->requestsTo(QStringLiteral("/workbench/saveTaskBoard")).isEmpty();
    }));
    // The task went out, so its group was there: a refusal would have toasted before it.
    EXPECT_FALSE(toasts->toasts.contains(QStringLiteral("请先选择分组")));
    EXPECT_EQ(server->requestsTo(QStringLiteral("/workbench/saveTaskBoard")).last().body["groupId"],
              devserver::kReviewTaskGroupId);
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

// A patient card shows its stars without the value beside them; the detail keeps the value.
TEST_F(RecordScreenTest, PatientCardsShowTheirStarsWithoutTheValue) {
    auto* screen = open();
    ASSERT_NE(screen, nullptr);
    auto* table = screen->table();
    table->tabs()->setCurrentIndex(1);
    client::PatientInfoView* card = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (card = screen->findChild<client::PatientInfoView*>()); }));
    auto* stars = card->findChild<framework::StarRating*>();
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->starRect(1).left(), 0) << "no label before the first star";
    EXPECT_EQ(stars->sizeHint().width(), framework::StarRating::kStars * 25);
    ASSERT_NE(screen->detail()->stars(), nullptr);
    EXPECT_GT(screen->detail()->stars()->starRect(1).left(), 0) << "the detail keeps its value";
}

// The sort and order menus of the filter order the patients the search brings back.
TEST_F(RecordScreenTest, TheChosenSortKeyAndOrderOrderThePatients) {
    auto* screen = open();
    ASSERT_NE(screen, nullptr);
    auto* table = screen->table();
    table->tabs()->setCurrentIndex(1);
    const auto ages = [table] {
        QList<qint64> out;
        for (const auto& p : *table->patients()->result) out << p.age.value_or(0);
        return out;
    };
    for (const int order : {1, 0}) {  // 正序, 倒序
        SCOPED_TRACE(order);
        table->filter()->sortMenu()->setCurrentIndex(6);  // 年龄
        table->filter()->orderMenu()->setCurrentIndex(order);
        const qsizetype asked = server->requestsTo(QStringLiteral("/workbench/patientPage")).size();
        table->filter()->searchButton()->click();
        ASSERT_TRUE(waitUntil([&] {
            return server->requestsTo(QStringLiteral("/workbench/patientPage")).size() > asked &&
                   dio->dio().requestsInFlight() == 0;
        }));
        QList<qint64> sorted = ages();
        ASSERT_GT(sorted.size(), 2);
        std::stable_sort(sorted.begin(), sorted.end(),
                         [order](qint64 a, qint64 b) { return order == 1 ? a < b : a > b; });
        EXPECT_EQ(ages(), sorted);
        EXPECT_NE(ages().first(), ages().last());
    }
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
