#include "framework/platform/push_widget_page.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>

#include "framework/platform/navigator.h"

namespace framework {
namespace {

TEST(PushWidgetPage, PushesOntoTheEnclosingNavigatorAndCompletesWhenPopped) {
    Navigator navigator(nullptr, nullptr);
    navigator.resize(400, 300);
    Navigator::Page base;
    base.key = QStringLiteral("base");
    auto* below = new QLabel(QStringLiteral("below"));
    base.widget = below;
    navigator.pushPage(std::move(base));
    auto* child = new QLabel(QStringLiteral("child"), below);

    QPointer<QLabel> page = new QLabel(QStringLiteral("page"));
    const std::shared_ptr<PageCompletion> completion =
        pushWidgetPage(child, page, QStringLiteral("pushed"));
    ASSERT_NE(completion, nullptr);
    ASSERT_EQ(navigator.depth(), 2);
    EXPECT_EQ(navigator.top()->widget, page.data());
    EXPECT_EQ(navigator.top()->key, QStringLiteral("pushed"));
    QSignalSpy completed(completion.get(), &PageCompletion::completed);

    popWidgetPage(below);
    EXPECT_EQ(navigator.depth(), 2) << "only the top page leaves";
    popWidgetPage(page);
    EXPECT_EQ(navigator.depth(), 1);
    EXPECT_EQ(completed.size(), 1);
    popWidgetPage(below);
    EXPECT_EQ(navigator.depth(), 1) << "without a router the last page stays";
}

TEST(PushWidgetPage, OutsideANavigatorThePageIsAWindowClosedByPop) {
    QWidget host;
    host.resize(500, 400);
    QPointer<QLabel> page = new QLabel(QStringLiteral("page"));
    EXPECT_EQ(pushWidgetPage(&host, page, QStringLiteral("pushed")), nullptr);
    ASSERT_TRUE(page->isWindow());
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->size(), host.size());
    popWidgetPage(page);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull());
}

}  // namespace
}  // namespace framework
