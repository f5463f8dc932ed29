#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>

#include "client/features/review/review_fixture.h"
#include "framework/widgets/page_app_bar.h"

namespace {

using testing_support::waitUntil;

class ReviewBackArrowsTest : public testing_support::ReviewTest {};

// The benches and the comparison hide the sidebar, so their app bar's arrow is the only way back
// to the list they were opened from.
TEST_F(ReviewBackArrowsTest, PagesOpenedOverTheirListGoBackToIt) {
    struct Case {
        const char* list;
        const char* pushed;
    };
    for (const Case& c : {Case{"/scoring", "/scoring/bench"}, Case{"/dialog", "/dialog/bench"},
                          Case{"/records", "/records/compare/1001/12"}}) {
        SCOPED_TRACE(c.pushed);
        router->go(QString::fromLatin1(c.list));
        QWidget* list = topPage();
        ASSERT_NE(list, nullptr);
        auto pushed = router->push(QString::fromLatin1(c.pushed));
        ASSERT_TRUE(waitUntil([&] { return topPage() != list; }));
        EXPECT_EQ(router->location(), QString::fromLatin1(c.pushed));
        auto* bar = topPage()->findChild<framework::PageAppBar*>();
        ASSERT_NE(bar, nullptr);
        QToolButton* back = bar->backButton();
        ASSERT_NE(back, nullptr);
        ASSERT_TRUE(waitUntil([back] { return back->isVisible() && !back->size().isEmpty(); }));
        QTest::mouseClick(back, Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return router->location() == QString::fromLatin1(c.list); }))
            << router->location().toStdString();
        EXPECT_EQ(topPage(), list) << "the list is the same page, as it was left";
    }
}

}  // namespace
