#include "quintarel/pages/murn_list_page/murn_list_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "framework/platform/navigator.h"
#include "framework/platform/toast_overlay.h"
#include "framework/platform/virtual_list_view.h"
#include "quintarel/pages/murn_dashboard_page/murn_dashboard_page.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/support/murn_pages_fixture.h"
#include "support/run_task.h"

namespace quintarel {
namespace {

using testing_support::runTask;
using testing_support::waitUntil;

class MurnListPageTest : public quintarel_testing::MurnPagesTest {
protected:
    MurnListPage* open(int width) {
        navigator = std::make_unique<framework::Navigator>(nullptr, nullptr);
        navigator->resize(width, 760);
        framework::Navigator::Page entry;
        entry.key = "list";
        entry.widget = new MurnListPage([this](qint64 id) { chats.append(id); }, pages);
        page = qobject_cast<MurnListPage*>(entry.widget.data());
        navigator->pushPage(std::move(entry));
        navigator->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(navigator.get()));
        EXPECT_TRUE(waitUntil([&] { return page->selectedMurnId().has_value(); }));
        return page;
    }
    QWidget* item(qint64 id) {
        page->list()->relayout();
        QWidget* live = page->list()->liveWidget(QString::number(id));
        return live ? live->findChild<QPushButton*>("listItem") : nullptr;
    }
    QStringList figures() const {
        QStringList values;
        for (QLabel* l : page->detailPanel()->findChildren<QLabel*>("listFigureValue"))
            values.append(l->text());
        return values;
    }
    void TearDown() override {
        navigator.reset();
        MurnPagesTest::TearDown();
    }
    std::unique_ptr<framework::Navigator> navigator;
    MurnListPage* page = nullptr;
    QList<qint64> chats;
};

TEST_F(MurnListPageTest, WideShowsTheActiveMurnsDetailsAndNarrowOpensTheDashboard) {
    open(MurnListPage::kTwoPaneWidth);
    EXPECT_TRUE(page->isTwoPane());
    EXPECT_EQ(page->selectedMurnId(), first.id);
    EXPECT_EQ(page->rowKeys(),
              (QStringList{QString::number(first.id), "section", QString::number(second.id)}));
    EXPECT_NE(page->activeChip(), nullptr);
    EXPECT_EQ(page->detailAction("切换到此助理"), nullptr);
    EXPECT_EQ(page->detailAction("删除"), nullptr) << "the default Murn is never deleted";
    ASSERT_NE(item(second.id), nullptr);
    QTest::mouseClick(item(second.id), Qt::LeftButton);
    EXPECT_EQ(page->selectedMurnId(), second.id);
    ASSERT_NE(page->detailAction("开始对话"), nullptr);
    page->detailAction("开始对话")->click();
    EXPECT_EQ(chats, QList<qint64>{second.id});
    EXPECT_NE(page->detailAction("删除"), nullptr);

    navigator->resize(MurnListPage::kTwoPaneWidth - 1, 760);
    ASSERT_TRUE(waitUntil([&] { return !page->isTwoPane(); }));
    EXPECT_EQ(page->detailPanel(), nullptr);
    QTest::mouseClick(item(first.id), Qt::LeftButton);
    ASSERT_EQ(navigator->depth(), 2);
    auto* dashboard = qobject_cast<MurnDashboardPage*>(navigator->top()->widget.data());
    ASSERT_NE(dashboard, nullptr);
    EXPECT_EQ(dashboard->murnId(), first.id);
}

TEST_F(MurnListPageTest, AMurnWithoutASummaryShowsZerosAndNoRecords) {
    open(900);
    QTest::mouseClick(item(second.id), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return page->detailPanel() &&
               !page->detailPanel()->findChildren<QLabel*>("listFigureValue").isEmpty();
    }));
    EXPECT_EQ(figures(), (QStringList{"0 条", "0 条", "0 个", "未更新"}));
    EXPECT_NE(page->detailPanel()->findChild<QLabel*>("listRecentNone"), nullptr);
}

TEST_F(MurnListPageTest, DeletingACustomMurnSelectsTheActiveOneAndSaysSo) {
    runTask(services.murns->switchMurn(second.id));
    open(900);
    EXPECT_EQ(page->selectedMurnId(), second.id);
    page->detailAction("删除")->click();
    quintarel_testing::answerConfirm(true);
    ASSERT_TRUE(waitUntil([&] { return !services.murns->findMurn(second.id); }));
    ASSERT_TRUE(waitUntil([&] { return page->selectedMurnId() == first.id; }));
    EXPECT_EQ(page->rowKeys(), QStringList{QString::number(first.id)}) << "no custom section";
    QStringList toasts;
    for (framework::ToastCard* card : framework::ToastOverlay::of(page)->toasts())
        toasts.append(card->text());
    EXPECT_EQ(toasts, QStringList{"c2 已删除"});
}

// A Murn chosen in the list or made active from the keyboard keeps the keyboard in the rebuilt
// page: on its item, and on the action that takes the place of "切换到此助理".
TEST_F(MurnListPageTest, TheKeyboardStaysInThePageThatChoosingOrSwitchingRebuilt) {
    open(900);
    navigator->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(navigator.get()));
    ASSERT_NE(item(second.id), nullptr);
    item(second.id)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_EQ(page->selectedMurnId(), second.id);
    ASSERT_TRUE(waitUntil([&] { return item(second.id) != nullptr; }));
    EXPECT_EQ(QApplication::focusWidget(), item(second.id));

    QPushButton* switchTo = page->detailAction("切换到此助理");
    ASSERT_NE(switchTo, nullptr);
    switchTo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(switchTo, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return page->activeChip() != nullptr; }));
    EXPECT_EQ(QApplication::focusWidget(), page->detailAction("配置"));
}

TEST_F(MurnListPageTest, WithoutMurnsTheEmptyStateOffersTheCreation) {
    runTask(services.murns->initialize({}));
    page = new MurnListPage({}, pages);
    std::unique_ptr<MurnListPage> owned(page);
    page->resize(900, 700);
    EXPECT_EQ(page->page(), 1);
}

}  // namespace
}  // namespace quintarel
