#include "client/features/review/history/history_screen.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <QTabBar>

#include "client/features/review/history/history_cards.h"
#include "client/features/review/review_fixture.h"
#include "framework/platform/paginator.h"
#include "framework/platform/virtual_masonry_grid.h"

namespace {

using framework::Json;
using testing_support::waitUntil;

class HistoryScreenTest : public testing_support::ReviewTest {
protected:
    client::HistoryScreen* open() {
        router->go(QStringLiteral("/history"));
        auto* screen = page<client::HistoryScreen>();
        EXPECT_NE(screen, nullptr);
        if (screen) {
            EXPECT_TRUE(waitUntil([screen] { return screen->scorings() && screen->dialogs(); }));
        }
        return screen;
    }
};

TEST_F(HistoryScreenTest, BothTabsShowTheirFirstPagesAndPageOnTheirOwn) {
    auto* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(appStore->showNavBar());
    EXPECT_EQ(screen->scoringView(), 1);
    EXPECT_EQ(screen->scorings()->page.total, 201);
    EXPECT_EQ(screen->scoringPager()->pageCount(), 2) << "201 scorings, 200 a page";
    EXPECT_EQ(screen->scoringGrid()->itemCount(), 200);
    screen->scoringGrid()->relayout();
    const QList<QWidget*> live = screen->scoringGrid()->liveWidgets();
    ASSERT_FALSE(live.isEmpty());
    EXPECT_LT(live.size(), 200) << "only the cards near the viewport are widgets";
    EXPECT_NE(live.first()->findChild<client::ScoringHistoryCard*>(), nullptr);
    EXPECT_EQ(
        server->requestsTo(QStringLiteral("/workbench/recordScoringPage")).first().body.dump(),
        Json({{"current", 1}, {"size", 200}, {"jsonId", -1}}).dump());
    savePicture(QStringLiteral("history_screen"));

    const qsizetype dialogAsks =
        server->requestsTo(QStringLiteral("/workbench/recordInquiryPage")).size();
    QMetaObject::invokeMethod(screen->scoringPager(), "pageChanged", Q_ARG(int, 1));
    ASSERT_TRUE(waitUntil([screen] { return screen->scorings()->page.current == 2; }));
    EXPECT_EQ(screen->scorings()->result->size(), 1);
    EXPECT_EQ(server->requestsTo(QStringLiteral("/workbench/recordInquiryPage")).size(), dialogAsks)
        << "the other tab is not touched";

    screen->tabs()->setCurrentIndex(1);
    QMetaObject::invokeMethod(screen->dialogPager(), "pageChanged", Q_ARG(int, 2));
    ASSERT_TRUE(waitUntil([this] {
        return server->requestsTo(QStringLiteral("/workbench/recordInquiryPage")).size() > 1;
    }));
    EXPECT_EQ(server->requestsTo(QStringLiteral("/workbench/recordInquiryPage")).last().body.dump(),
              Json({{"current", 3}, {"size", 20}}).dump());
}

TEST_F(HistoryScreenTest, AFailedFirstPageLeavesThePlaceholder) {
    server->injectFault(QStringLiteral("/workbench/recordScoringPage"), {.envelopeCode = 500});
    router->go(QStringLiteral("/history"));
    auto* screen = page<client::HistoryScreen>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitUntil(
        [screen, this] { return screen->dialogs() && dio->dio().requestsInFlight() == 0; }));
    EXPECT_FALSE(screen->scorings());
    EXPECT_EQ(screen->scoringView(), 0) << "暂无评分";
}

TEST(HistoryCards, AbsentTextsShowNone) {
    client::DwdScoringManual scoring;
    scoring.tableId = 381;
    scoring.empi = QStringLiteral("E0042");
    client::ScoringHistoryCard card(scoring);
    QStringList texts;
    for (QLabel* label : card.findChildren<QLabel*>()) texts.append(label->text());
    EXPECT_TRUE(texts.contains(QStringLiteral("381.E0042")));
    EXPECT_EQ(texts.count(QStringLiteral("无")), 2);

    client::DwdRecordInquiry turn;
    turn.output = QStringLiteral("医生：最近睡得怎么样？\n患者：入睡困难");
    client::DialogHistoryCard dialog(turn);
    EXPECT_EQ(dialog.findChildren<QLabel*>().count(), 4);
}

}  // namespace
