#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTest>

#include "client/features/subject/hospital_record_tab.h"
#include "client/features/subject/internal_subject.h"
#include "client/features/subject/internal_subject_fixture.h"
#include "client/features/subject/unified_record_card.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/screen_furniture.h"
#include "models/stores/user_store.h"
#include "support/print_to.h"
#include "widgets/date/date_range_controller.h"

namespace {

using testing_support::waitUntil;

class InternalSubjectHospitalTest : public testing_support::InternalSubjectTest {
protected:
    // Subject 5 as the patient the hospital holds records of.
    void openPatient(const QString& route) {
        models::UserSubject s = subject(5);
        s.subjectNo = QStringLiteral("P0001");
        research->setUserSubject(s);
        router->go(route);
    }
    client::InternalSubject* shown() const { return page<client::InternalSubject>(); }
    qsizetype queries(const char* path) const {
        return server->requestsTo(QString::fromUtf8(path)).size();
    }
};

TEST_F(InternalSubjectHospitalTest, TheTabAPageOpensOnLoadsAtOnceAndEachTabLoadsWhenChosen) {
    useClinicalEdition();
    openPatient(QStringLiteral("/subject/detail/5"));
    client::InternalSubject* page = shown();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->currentTab(), 4);
    EXPECT_EQ(page->tabBar()->tabText(4), QStringLiteral("就诊"));
    EXPECT_TRUE(page->timeFilter()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return page->hospitalTab(4)->cardCount() == 1; }));
    const auto sent = server->requestsTo(QStringLiteral("/workbench/queryOraPatientVisitsSimple"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].body["patIdNo"], "P0001");
    EXPECT_EQ(sent[0].body["patIndex"], "5");
    EXPECT_TRUE(sent[0].body["startTime"].is_null()) << "the hospital queries are unbounded";
    page->hospitalTab(4)->list()->relayout();
    const QList<client::UnifiedRecordCard*> cards = page->hospitalTab(4)->liveCards();
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(cards[0]->content().title, QStringLiteral("[住院] 精神一科"));
    EXPECT_EQ(cards[0]->width(), client::HospitalRecordTab::kCardWidth);

    // Orders in their type colours; a tab without records shows its empty text.
    page->tabBar()->setCurrentIndex(6);
    ASSERT_TRUE(waitUntil([&] { return page->hospitalTab(6)->cardCount() == 1; }));
    EXPECT_EQ(page->state().orders[0].orderType, QStringLiteral("1"));
    page->hospitalTab(6)->list()->relayout();
    const QList<client::UnifiedRecordCard*> orders = page->hospitalTab(6)->liveCards();
    ASSERT_EQ(orders.size(), 1);
    // An order's card is its head alone, with nothing below it that wraps: it and its row still
    // have the head's height.
    QApplication::processEvents();
    EXPECT_GE(page->hospitalTab(6)->list()->rowHeight(0),
              orders[0]->titleLabel()->sizeHint().height());
    EXPECT_GE(orders[0]->height(), orders[0]->titleLabel()->sizeHint().height());
    page->tabBar()->setCurrentIndex(0);
    EXPECT_FALSE(page->timeFilter()->isVisible());
    EXPECT_EQ(queries("/workbench/queryOraPatientOrdersSimple"), 1);

    models::UserSubject stranger = subject(6);
    stranger.subjectNo = QStringLiteral("P9999");
    research->setUserSubject(stranger);
    router->go(QStringLiteral("/start"));
    router->go(QStringLiteral("/subject/detail/9"));
    client::InternalSubject* other = shown();
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(
        waitUntil([&] { return queries("/workbench/queryOraPatientAdmissionsSimple") == 1; }));
    ASSERT_TRUE(waitUntil([&] { return dio->dio().requestsInFlight() == 0; }));
    QApplication::processEvents();
    EXPECT_TRUE(other->hospitalTab(8)->empty()->isVisible());
    EXPECT_EQ(other->hospitalTab(8)->empty()->message()->text(), QStringLiteral("暂未住院"));
}

TEST_F(InternalSubjectHospitalTest, DetailFetchesTheFullLabTestAndTheButtonGoesOnceItIsFilled) {
    useClinicalEdition();
    openPatient(QStringLiteral("/subject/detail/13"));
    client::InternalSubject* page = shown();
    ASSERT_NE(page, nullptr);
    client::HospitalRecordTab* tab = page->hospitalTab(12);
    ASSERT_TRUE(waitUntil([&] { return tab->cardCount() == 1; }));
    tab->list()->relayout();
    QList<client::UnifiedRecordCard*> cards = tab->liveCards();
    ASSERT_EQ(cards.size(), 1);
    EXPECT_TRUE(cards[0]->detailButton()->isVisible());
    EXPECT_EQ(cards[0]->content().doctor, QStringLiteral("检验科"));
    cards[0]->detailButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !page->state().tests[0].testDetail.isEmpty(); }));
    EXPECT_EQ(page->state().tests[0].testDetail, QStringLiteral("血常规：结果均在参考范围内"));
    EXPECT_EQ(queries("/workbench/queryOraPatientTestDetail/LAB-99"), 1);
    tab->list()->relayout();
    cards = tab->liveCards();
    ASSERT_EQ(cards.size(), 1);
    EXPECT_FALSE(cards[0]->detailButton()->isVisible());
    EXPECT_EQ(cards[0]->content().text, QStringLiteral("血常规：结果均在参考范围内"));
    savePicture(QStringLiteral("internal_subject_tests"));
}

TEST_F(InternalSubjectHospitalTest, AnOlderReplyOfATabIsDroppedWhenItWasAskedAgain) {
    useClinicalEdition();
    server->injectFault(
        QStringLiteral("/workbench/queryOraPatientVisitsSimple"),
        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":[{"patIdNo":"OLD"},)"
                            R"({"patIdNo":"OLD"}]})"),
         .delayMs = 400});
    openPatient(QStringLiteral("/subject/detail/5"));
    client::InternalSubject* page = shown();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] { return queries("/workbench/queryOraPatientVisitsSimple") == 1; }));
    QPushButton* refresh = nullptr;
    for (auto* b : page->findChildren<QPushButton*>()) {
        if (b->text() == QStringLiteral("刷新")) refresh = b;
    }
    ASSERT_NE(refresh, nullptr);
    refresh->click();
    ASSERT_TRUE(waitUntil([&] { return dio->dio().requestsInFlight() == 0; }));
    EXPECT_EQ(queries("/workbench/queryOraPatientVisitsSimple"), 2);
    ASSERT_EQ(page->state().visits.size(), 1) << "the late answer of the first query is dropped";
    EXPECT_EQ(page->state().visits[0].patIdNo, QStringLiteral("P0001"));
}

TEST_F(InternalSubjectHospitalTest, TheTimeFilterSetsThePagesRangeAndKeepsItsChoiceAcrossTabs) {
    useClinicalEdition();
    openPatient(QStringLiteral("/subject/detail/6"));
    client::InternalSubject* page = shown();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(
        waitUntil([&] { return queries("/workbench/queryOraPatientDiagnosesSimple") == 1; }));
    auto buttons = page->timeFilter()->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_TRUE(buttons[0]->isChecked());
    buttons[2]->click();
    EXPECT_EQ(page->state().timeFilterIndex, 2);
    EXPECT_EQ(page->dateRange()->startDate().date(), QDate(1900, 1, 1));
    buttons[1]->click();
    const qint64 days = page->dateRange()->startDate().daysTo(page->dateRange()->endDate());
    EXPECT_EQ(days, 365);
    page->tabBar()->setCurrentIndex(0);
    page->tabBar()->setCurrentIndex(7);
    EXPECT_TRUE(page->timeFilter()->isVisible());
    EXPECT_TRUE(buttons[1]->isChecked());
    ASSERT_TRUE(waitUntil([&] { return dio->dio().requestsInFlight() == 0; }));
    EXPECT_EQ(queries("/workbench/queryOraPatientDiagnosesSimple"), 1)
        << "the choice sends nothing";
}

// Under the application's theme the chosen tab is set heavier and so wider: the strip grows with
// it, and every tab stays whole at 1280 x 800 whichever is chosen.
TEST_F(InternalSubjectHospitalTest, EveryTabStaysWholeWhicheverIsChosen) {
    framework::AppTheme::instance().install(framework::Brightness::Light);
    const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    useClinicalEdition();
    openPatient(QStringLiteral("/subject/detail/5"));
    client::InternalSubject* page = shown();
    ASSERT_NE(page, nullptr);
    QTabBar* bar = page->tabBar();
    for (const int chosen : {0, 4, 12}) {
        bar->setCurrentIndex(chosen);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_GE(bar->tabRect(0).left(), 0) << "chosen " << chosen;
        EXPECT_LE(bar->tabRect(bar->count() - 1).right(), bar->width()) << "chosen " << chosen;
    }
}

}  // namespace
