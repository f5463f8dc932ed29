#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "framework/theme/app_theme.h"
#include "harness_detail_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/toast_recorder.h"
#include "velmora/widgets/harness/widgets/harness_detail_settings.h"
#include "velmora/widgets/harness/widgets/harness_policy_list_panel.h"

namespace {

using harness_test::HarnessDetailTest;
using testing_support::runTask;
using testing_support::ToastRecorder;
using testing_support::waitUntil;
namespace routing = velmora::harness_routing;

const routing::HarnessRoutingConflictIssue* issueOf(
    const QList<routing::HarnessRoutingConflictIssue>& issues, const char* signature) {
    for (const auto& i : issues) {
        if (routing::conflictSignature(i) == QLatin1String(signature)) return &i;
    }
    return nullptr;
}

TEST_F(HarnessDetailTest, TheSeededRulesConflictAndAReplayShowsTheContext) {
    auto state = loadedState();
    const auto issues = state->routingConflicts();
    EXPECT_EQ(issues.size(), 15);
    const auto* cover = issueOf(issues, "cover|app-v2|app-v3|50");
    ASSERT_NE(cover, nullptr);
    state->formTexts().simDeviceTags = QStringLiteral("old");
    ToastRecorder toasts;
    state->replayRoutingConflict(*cover);
    EXPECT_EQ(toasts.toasts,
              QStringList{QStringLiteral("已复现冲突上下文：app-v2=hit, app-v3=hit")});
    EXPECT_EQ(state->formTexts().simAppVersion, QStringLiteral("3.0"));
    EXPECT_EQ(state->formTexts().simChannel, QStringLiteral("stable"));
    EXPECT_TRUE(state->formTexts().simDeviceTags.isEmpty()) << "the replay's list is empty";
    EXPECT_EQ(state->activeConflictSignature(), QStringLiteral("cover|app-v2|app-v3|50"));
    ASSERT_TRUE(state->routeSimulationResult());
    EXPECT_TRUE(state->routeSimulationResult()->activeConflict);
    EXPECT_FALSE(state->routeSimulationResult()->insights.isEmpty());

    state->runRouteSimulation();
    EXPECT_FALSE(state->activeConflictSignature()) << "a plain simulation deselects";
    EXPECT_FALSE(state->routeSimulationResult()->activeConflict);

    state->formTexts().routeKey = QStringLiteral(" ");
    runTask(state->saveRoutingRule());
    EXPECT_FALSE(state->routeSimulationResult()) << "cleared also by a refused save";
}

TEST_F(HarnessDetailTest, TheSimulationUsesThePagesLanguageAndNoRulesToastsOnce) {
    auto state = loadedState();
    state->formTexts().routeKey = QStringLiteral("lang-25");
    state->formTexts().conditionExpr = QStringLiteral("languageType == 25");
    runTask(state->saveRoutingRule());
    velmora::HarnessDetailContext context;
    context.languageType = 25;
    auto other = loadedState(context);
    const auto result = other->runRouteSimulation();
    bool matched = false;
    for (const auto& t : result.traces) {
        if (t.routeKey == QStringLiteral("lang-25")) matched = t.matched;
    }
    EXPECT_TRUE(matched) << "the page's language 25, not the store's 9";

    other->setLayer(QStringLiteral("quintarel"));
    ASSERT_TRUE(waitUntil([&] { return !other->loading(); }));
    ToastRecorder toasts;
    const auto none = other->runRouteSimulation();
    EXPECT_TRUE(none.traces.isEmpty());
    EXPECT_EQ(toasts.toasts, QStringList{QStringLiteral("当前上下文没有路由规则可供模拟")});
}

// Under the application's style sheet, which replaces a label's palette, the selected policy's
// title shows in its type's colour and a conflicting rule's key in the error colour.
TEST_F(HarnessDetailTest, ThePolicyAndRuleColoursShowUnderTheAppStyleSheet) {
    framework::AppTheme::instance().install(framework::Brightness::Light);
    const auto& t = framework::AppTheme::tokens();
    velmora::HarnessDetailContext context;
    context.languageType = 9;
    velmora::HarnessDetailSettingsPage page(api, context, 9, [] {});
    page.resize(1280, 800);
    page.show();
    ASSERT_TRUE(waitUntil([&] { return !page.state()->loading(); }));
    const auto shownCards = [&](const char* name) {
        QList<QWidget*> cards;
        for (QWidget* card : page.findChildren<QWidget*>(QString::fromLatin1(name))) {
            if (card->isVisible()) cards << card;
        }
        return cards;
    };
    ASSERT_TRUE(waitUntil([&] { return !shownCards("policyCard").isEmpty(); }));
    QTest::mouseClick(shownCards("policyCard").first(), Qt::LeftButton);
    QLabel* selected = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* card : shownCards("policyCard")) {
            auto* title = card->findChild<QLabel*>(QStringLiteral("policyCardTitle"));
            if (title->font().bold()) selected = title;
        }
        return selected != nullptr;
    }));
    selected->ensurePolished();
    EXPECT_EQ(selected->palette().color(selected->foregroundRole()).name(),
              velmora::harnessPolicyTypeColor(page.state()->policyType()).name());

    QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("detailSection_routing")),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] { return page.state()->configDetailSection() == QStringLiteral("routing"); }));
    ASSERT_TRUE(waitUntil([&] { return !shownCards("routingRuleCard").isEmpty(); }));
    int conflicted = 0;
    for (QWidget* card : shownCards("routingRuleCard")) {
        auto* key = card->findChild<QLabel*>(QStringLiteral("routingRuleKey"));
        const bool conflict =
            card->findChild<QLabel*>(QStringLiteral("routingRuleConflictMark"))->isVisible();
        conflicted += conflict ? 1 : 0;
        key->ensurePolished();
        EXPECT_EQ(key->palette().color(key->foregroundRole()).name(),
                  (conflict ? t.scheme.error : t.scheme.onSurface).name())
            << key->text().toStdString();
    }
    EXPECT_GT(conflicted, 0);
}

TEST_F(HarnessDetailTest, TheRoutingSectionMarksConflictsAndReplaysATile) {
    velmora::HarnessDetailContext context;
    context.languageType = 9;
    velmora::HarnessDetailSettingsPage page(api, context, 9, [] {});
    page.resize(1280, 800);
    page.show();
    ASSERT_TRUE(waitUntil([&] { return !page.state()->loading(); }));
    QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("detailSection_routing")),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] { return page.state()->configDetailSection() == QStringLiteral("routing"); }));
    EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("routingRuleCount"))->text(),
              QStringLiteral("9 条"));
    EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("routingConflictBadge"))->text(),
              QStringLiteral("⚠ 15 冲突"));
    const auto tiles = page.findChildren<QPushButton*>(QStringLiteral("routingConflictTile"));
    ASSERT_EQ(tiles.size(), 12);
    QPushButton* tile = nullptr;
    for (QPushButton* t : tiles) {
        if (t->text().startsWith(QStringLiteral("[overlap] beta-or-stable <-> beta-only")))
            tile = t;
    }
    ASSERT_NE(tile, nullptr);
    ToastRecorder toasts;
    tile->click();
    ASSERT_TRUE(waitUntil([&] { return !toasts.toasts.isEmpty(); }));
    EXPECT_EQ(toasts.toasts.first(),
              QStringLiteral("已复现冲突上下文：beta-or-stable=hit, beta-only=hit"));
    EXPECT_EQ(page.findChild<QLineEdit*>(QStringLiteral("routingField_channel"))->text(),
              QStringLiteral("beta"));
    ASSERT_TRUE(waitUntil([&] {
        auto* replay = page.findChild<QLabel*>(QStringLiteral("routeResultReplay"));
        return replay && replay->isVisible();
    }));
    int starred = 0;
    for (auto* title : page.findChildren<QLabel*>(QStringLiteral("routeTraceTitle"))) {
        starred += title->text().startsWith(QStringLiteral("⭐ ")) ? 1 : 0;
    }
    EXPECT_EQ(starred, 2);
    for (auto* title : page.findChildren<QLabel*>(QStringLiteral("routeTraceTitle"))) {
        EXPECT_TRUE(title->text().contains(QStringLiteral("（优先级：")))
            << title->text().toStdString();
    }
    QStringList labels;
    for (auto* label : page.findChildren<QLabel*>()) labels << label->text();
    for (const char* shown : {"路由键", "条件表达式", "目标策略键", "应用版本", "渠道"}) {
        EXPECT_TRUE(labels.contains(QString::fromUtf8(shown))) << shown;
    }
    for (const char* key : {"routeKey", "conditionExpr", "targetPolicyKey", "appVersion"}) {
        EXPECT_FALSE(labels.contains(QString::fromUtf8(key))) << key;
    }
    int selected = 0;
    for (auto* t : page.findChildren<QPushButton*>(QStringLiteral("routingConflictTile"))) {
        selected += t->isChecked() ? 1 : 0;
    }
    EXPECT_EQ(selected, 1);
    QTest::qWait(200);
    page.grab().save(QStringLiteral("/tmp/harness_detail_routing.png"));
    QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("routeSimulate")),
                      Qt::LeftButton);
    EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("routeResultReplay")), nullptr);
}

}  // namespace

namespace {

// Whether `widget` lies inside the visible width of the routing section's form column.
bool insideFormColumn(const QWidget* widget, const QScrollArea* column) {
    const QPoint right = widget->mapTo(column->viewport(), QPoint(widget->width(), 0));
    return right.x() <= column->viewport()->width();
}

TEST_F(HarnessDetailTest, LongRoutingTextsStayInsideTheirColumnsAndAnEmptyListKeepsItsHeader) {
    velmora::HarnessDetailContext context;
    context.languageType = 9;
    velmora::HarnessDetailSettingsPage page(api, context, 9, [] {});
    page.resize(1280, 800);
    page.show();
    ASSERT_TRUE(waitUntil([&] { return !page.state()->loading(); }));
    // A key and an expression as long as a paste may make them, in one priority with the rest.
    const QString longKey = QStringLiteral("长-") + QString(160, u'k');
    page.state()->formTexts().routeKey = longKey;
    page.state()->formTexts().conditionExpr =
        QString(300, u'(') + QStringLiteral("channel == stable && 标签 contains 😀");
    runTask(page.state()->saveRoutingRule());
    ASSERT_TRUE(waitUntil([&] { return !page.state()->loading(); }));
    QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("detailSection_routing")),
                      Qt::LeftButton);
    QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("routeSimulate")),
                      Qt::LeftButton);
    QTest::qWait(50);
    auto* form = page.findChild<QWidget*>(QStringLiteral("routeSimulationResult"))
                     ->parentWidget()
                     ->parentWidget()
                     ->parentWidget();
    auto* column = qobject_cast<QScrollArea*>(form);
    ASSERT_NE(column, nullptr);
    EXPECT_FALSE(column->horizontalScrollBar()->isVisible());
    QList<const QWidget*> shown;
    for (auto* tile : page.findChildren<QPushButton*>(QStringLiteral("routingConflictTile")))
        shown << tile;
    for (const char* name : {"routeTraceTitle", "routeResultHit"}) {
        for (auto* label : page.findChildren<QLabel*>(QString::fromUtf8(name))) shown << label;
    }
    ASSERT_GE(shown.size(), 3);
    for (const QWidget* widget : shown) {
        EXPECT_TRUE(insideFormColumn(widget, column)) << widget->objectName().toStdString();
    }

    // A rule card begins its expression with its first characters and cuts the rest.
    QLabel* expr = nullptr;
    for (auto* label : page.findChildren<QLabel*>(QStringLiteral("routingRuleExpr"))) {
        if (label->isVisible() && label->text().startsWith(u'(')) expr = label;
    }
    ASSERT_NE(expr, nullptr);
    EXPECT_TRUE(expr->text().startsWith(QStringLiteral("((((")));
    EXPECT_TRUE(expr->text().endsWith(QChar(0x2026))) << expr->text().toStdString();
    bool keyCut = false;
    for (auto* key : page.findChildren<QLabel*>(QStringLiteral("routingRuleKey"))) {
        if (key->isVisible() && key->text().startsWith(QStringLiteral("长-")))
            keyCut = key->text().endsWith(QChar(0x2026));
    }
    EXPECT_TRUE(keyCut) << "the long route key ends in an ellipsis";

    // Without rules the list's header stays at the top of its column.
    velmora::HarnessDetailContext bare = context;
    bare.layer = QStringLiteral("quintarel");
    velmora::HarnessDetailSettingsPage empty(api, bare, 9, [] {});
    empty.resize(1280, 800);
    empty.show();
    ASSERT_TRUE(waitUntil([&] { return !empty.state()->loading(); }));
    QTest::mouseClick(empty.findChild<QPushButton*>(QStringLiteral("detailSection_routing")),
                      Qt::LeftButton);
    QTest::qWait(50);
    auto* none = empty.findChild<QLabel*>(QStringLiteral("routingRulesEmpty"));
    ASSERT_TRUE(none->isVisible());
    auto* count = empty.findChild<QLabel*>(QStringLiteral("routingRuleCount"));
    // Its text is drawn in the middle of the label: the label itself must stay one line high.
    EXPECT_LT(count->mapTo(none->parentWidget(), QPoint(0, count->height() / 2)).y(), 40);
}

}  // namespace
