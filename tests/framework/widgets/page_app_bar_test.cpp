#include "framework/widgets/page_app_bar.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/platform/router.h"
#include "support/run_task.h"

namespace {

using framework::Route;
using framework::RouteState;

// A detail page opened over its list shows a back arrow that returns to the list; the list,
// with nothing below it, shows none.
TEST(PageAppBarTest, TheBackArrowShowsWhereThePageCanPopAndPopsIt) {
    auto pageWithBar = [](const RouteState&) -> QWidget* {
        auto* page = new QWidget;
        auto* bar = new framework::PageAppBar(QStringLiteral("标题"), {}, page);
        bar->showBackWhenPoppable();
        (new QVBoxLayout(page))->addWidget(bar);
        return page;
    };
    framework::Router router(framework::RouterConfig{
        .routes = {Route{.path = "/project",
                         .builder = pageWithBar,
                         .routes = {Route{.path = "detail/:projectId", .builder = pageWithBar}}}}});
    QWidget window;
    (new QVBoxLayout(&window))->addWidget(router.navigator());
    window.resize(800, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto backOfTop = [&router] {
        return router.navigator()->top()->widget->findChild<framework::PageAppBar*>()->backButton();
    };

    router.go("/project");
    QCoreApplication::processEvents();
    EXPECT_FALSE(backOfTop()->isVisible());

    router.go("/project/detail/7");
    QCoreApplication::processEvents();
    ASSERT_TRUE(backOfTop()->isVisible());
    ASSERT_TRUE(testing_support::waitUntil([&] { return !backOfTop()->size().isEmpty(); }));
    QTest::mouseClick(backOfTop(), Qt::LeftButton);
    EXPECT_TRUE(testing_support::waitUntil([&router] { return router.location() == "/project"; }))
        << router.location().toStdString();
}

// The actions are made before their bar and the arrow after it: Tab still goes from the arrow
// to the actions in the order they stand, and on to the page below the bar.
TEST(PageAppBarTest, TabReachesTheBackArrowBeforeTheActions) {
    QWidget page;
    auto* before = new QToolButton(&page);
    auto* first = new QToolButton;
    auto* second = new QToolButton;
    auto* bar = new framework::PageAppBar(QStringLiteral("日报"), {first, second}, &page);
    bar->showBackAction([] {});
    auto* body = new QToolButton(&page);
    auto* column = new QVBoxLayout(&page);
    for (QWidget* widget :
         {static_cast<QWidget*>(before), static_cast<QWidget*>(bar), static_cast<QWidget*>(body)})
        column->addWidget(widget);
    for (QToolButton* button : {before, first, second, body})
        button->setFocusPolicy(Qt::StrongFocus);
    bar->backButton()->setFocusPolicy(Qt::StrongFocus);
    const QList<QWidget*> expected = {before, bar->backButton(), first, second, body};
    QList<QWidget*> chain;
    QWidget* at = before;
    for (int i = 0; i < expected.size(); ++i, at = at->nextInFocusChain()) {
        while (at->focusPolicy() == Qt::NoFocus) at = at->nextInFocusChain();
        chain.append(at);
    }
    EXPECT_EQ(chain, expected);
}

}  // namespace
