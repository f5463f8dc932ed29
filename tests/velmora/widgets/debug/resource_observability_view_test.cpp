#include "velmora/widgets/debug/resource_observability_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "framework/theme/app_theme.h"
#include "support/app_look.h"
#include "velmora/stores/resource_observability_store.h"

namespace {

using namespace velmora;
using namespace std::chrono_literals;

QStringList shownTexts(const QWidget& widget) {
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) texts << label->text();
    }
    return texts;
}

QToolButton* segment(const QWidget& view, const QString& text) {
    for (QToolButton* button : view.findChildren<QToolButton*>()) {
        if (button->text() == text) return button;
    }
    return nullptr;
}

QWidget* nodeRow(const QWidget& view, const QString& id) { return view.findChild<QWidget*>(id); }

ResourceCallRecord call(const QString& session, const QString& agent,
                        std::optional<std::chrono::microseconds> duration, bool ok) {
    ResourceCallRecord record;
    record.type = models::ResourceType::skill;
    record.resourceId = QStringLiteral("tool-") + agent;
    record.sessionId = session;
    record.agentId = agent;
    record.murnId = QStringLiteral("m1");
    record.duration = duration;
    record.succeeded = ok;
    return record;
}

class ResourceObservabilityViewTest : public ::testing::Test {
protected:
    void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    ResourceObservabilityStore store;
    framework::ThemeTokens theme = framework::AppTheme::tokens();
};

TEST_F(ResourceObservabilityViewTest, AnEmptyStoreShowsZerosAndTheEmptyStateInBothModes) {
    ResourceObservabilityView view(theme, store);
    EXPECT_FALSE(view.isTreeMode());
    EXPECT_TRUE(segment(view, "列表")->isChecked());
    EXPECT_FALSE(segment(view, "树形")->isChecked());
    QStringList texts = shownTexts(view);
    EXPECT_EQ(texts.count("0"), 3);
    for (const char* shown : {"总调用", "成功", "失败", "暂无调用记录"}) {
        EXPECT_TRUE(texts.contains(shown)) << shown;
    }
    for (const char* absent : {"平均耗时", "按类型", "按会话", "按 Murn", "按 Agent"}) {
        EXPECT_FALSE(texts.contains(absent)) << absent;
    }

    QTest::mouseClick(segment(view, "树形"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(view.isTreeMode());
    EXPECT_TRUE(segment(view, "树形")->isChecked());
    EXPECT_TRUE(shownTexts(view).contains("暂无调用记录"));
}

// Under the application's look a segment that has the keyboard shows it, and focusing it
// moves nothing.
TEST_F(ResourceObservabilityViewTest, AFocusedSegmentIsRinged) {
    const testing_support::AppThemeInstalled look;
    ResourceObservabilityView view(framework::AppTheme::tokens(), store);
    view.resize(600, 400);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    QToolButton* tree = segment(view, "树形");
    segment(view, "列表")->setFocus(Qt::TabFocusReason);
    const QRect before = tree->geometry();
    const QImage blurred = tree->grab().toImage();
    tree->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(tree->hasFocus());
    const QImage focused = tree->grab().toImage();
    ASSERT_EQ(focused.size(), blurred.size());
    int differing = 0;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            differing += blurred.pixel(x, y) != focused.pixel(x, y) ? 1 : 0;
    EXPECT_GT(differing, 20);
    EXPECT_EQ(tree->geometry(), before);
}

TEST_F(ResourceObservabilityViewTest, CountsCallsAndTruncatesTheAverageToWholeMilliseconds) {
    ResourceObservabilityView view(theme, store);
    store.record(call("s1", "a1", 1500us, true));
    store.record(call("s1", "a1", 2300us, false));  // mean 1.9 ms
    store.record(call("s2", "a1", std::nullopt, true));
    settle();
    const QStringList texts = shownTexts(view);
    EXPECT_TRUE(texts.contains("3"));
    EXPECT_TRUE(texts.contains("2"));
    EXPECT_TRUE(texts.contains("1ms")) << texts.join('|').toStdString();
    for (const char* shown : {"平均耗时", "按类型", "按会话", "按 Murn", "按 Agent", "s1: 2",
                              "s2: 1", "m1: 3", "a1: 3", "最近 20 条调用记录"}) {
        EXPECT_TRUE(texts.contains(shown)) << shown;
    }
}

TEST_F(ResourceObservabilityViewTest, ListsOnlyTheFirstTwentyCalls) {
    for (int i = 0; i < 25; ++i) store.record(call(QString("s%1").arg(i), "a", 1ms, true));
    ResourceObservabilityView view(theme, store);
    const QStringList texts = shownTexts(view);
    EXPECT_EQ(texts.filter(" · s").size(), 20);
    EXPECT_FALSE(texts.filter("tool-a · s19 ").isEmpty());
    EXPECT_TRUE(texts.filter("tool-a · s20 ").isEmpty());
}

TEST_F(ResourceObservabilityViewTest, ExpandsNodesByIdAcrossSessionsAndIgnoresLeaves) {
    store.record(call("s1", "a1", 1ms, true));
    store.record(call("s2", "a1", 1ms, true));
    ResourceObservabilityView view(theme, store);
    view.setTreeMode(true);
    settle();
    EXPECT_TRUE(shownTexts(view).contains("调用因果树"));
    ASSERT_NE(nodeRow(view, "session:s1"), nullptr);
    EXPECT_EQ(nodeRow(view, "agent:a1"), nullptr) << "collapsed at start";

    QTest::mouseClick(nodeRow(view, "session:s1"), Qt::LeftButton);
    settle();
    ASSERT_NE(nodeRow(view, "agent:a1"), nullptr);
    QTest::mouseClick(nodeRow(view, "session:s2"), Qt::LeftButton);
    settle();
    QTest::mouseClick(nodeRow(view, "agent:a1"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(view.isExpanded("agent:a1"));
    // One expanded agent id opens it under both sessions.
    EXPECT_EQ(view.findChildren<QWidget*>("tool-a1").size(), 2);
    QWidget* leaf = view.findChildren<QWidget*>("tool-a1").first();
    EXPECT_EQ(leaf->findChild<QLabel*>("chevron"), nullptr);
    EXPECT_NE(nodeRow(view, "agent:a1")->findChild<QLabel*>("chevron"), nullptr);
    QTest::mouseClick(leaf, Qt::LeftButton);
    settle();
    EXPECT_EQ(view.findChildren<QWidget*>("tool-a1").size(), 2) << "a leaf ignores taps";

    // The mode and the expansion survive the store's rebuilds.
    store.record(call("s1", "a2", 1ms, true));
    settle();
    EXPECT_TRUE(view.isTreeMode());
    EXPECT_TRUE(view.isExpanded("session:s1"));
    EXPECT_NE(nodeRow(view, "agent:a2"), nullptr);
}

}  // namespace
