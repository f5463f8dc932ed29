#include "velmora/widgets/harness/widgets/harness_observability_tab.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QTabWidget>
#include <QVariantAnimation>
#include <cmath>
#include <limits>

#include "framework/platform/virtual_list_view.h"
#include "framework/theme/app_theme.h"
#include "harness_console_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "velmora/widgets/harness/harness_settings_panel_state.h"
#include "velmora/widgets/harness/widgets/harness_settings_panel.h"
#include "widgets/charts/core/chart_view.h"

namespace {

using models::HarnessMetricPoint;
using models::HarnessOperationLog;
using velmora::HarnessObservabilityTab;

HarnessMetricPoint point(std::optional<double> rate, const char* bucket = nullptr) {
    HarnessMetricPoint p;
    p.successRate = rate;
    if (bucket) p.bucket = QString::fromLatin1(bucket);
    return p;
}

TEST(HarnessObservabilityTabTest, RatesArePlottedAsClampedPercentages) {
    const struct {
        std::optional<double> rate;
        double y;
    } cases[] = {{0.955, 95.5},
                 {1.2, 100},
                 {-0.3, 0},
                 {std::nullopt, 0},
                 {std::numeric_limits<double>::quiet_NaN(), 100}};
    QList<HarnessMetricPoint> points;
    for (const auto& c : cases) points.append(point(c.rate));
    const widgets::LineChartData chart = HarnessObservabilityTab::successRateChart(points);
    ASSERT_EQ(chart.lines.size(), 1);
    for (int i = 0; i < points.size(); ++i) {
        EXPECT_DOUBLE_EQ(chart.lines[0].spots[i].y(), cases[i].y) << i;
        EXPECT_DOUBLE_EQ(chart.lines[0].spots[i].x(), i);
    }
    EXPECT_EQ(HarnessObservabilityTab::averageText(points), QStringLiteral("平均 59.1%"));
    EXPECT_EQ(chart.maxY, 100);
    EXPECT_EQ(chart.grid.horizontalInterval, 25);
    EXPECT_FALSE(chart.grid.vertical);
    EXPECT_EQ(chart.left.label(25), QStringLiteral("25%"));
    EXPECT_TRUE(chart.lines[0].isCurved);
}

TEST(HarnessObservabilityTabTest, DotsAndBottomLabelsFollowThePointCount) {
    const auto chartOf = [](int count) {
        QList<HarnessMetricPoint> points;
        for (int i = 0; i < count; ++i) points.append(point(0.5, "2026-12-28"));
        return HarnessObservabilityTab::successRateChart(points);
    };
    EXPECT_TRUE(chartOf(20).lines[0].showDots);
    EXPECT_FALSE(chartOf(21).lines[0].showDots);
    const widgets::LineChartData nine = chartOf(9);
    EXPECT_EQ(nine.bottom.interval, 3);
    EXPECT_EQ(nine.bottom.label(3), QStringLiteral("12-28")) << "a date keeps month and day";
    EXPECT_EQ(nine.bottom.label(9), QString()) << "no label past the points";
    EXPECT_EQ(chartOf(1).bottom.interval, 1);
}

TEST(HarnessObservabilityTabTest, OnlyCapitalFailCountsAndTheServerTotalWins) {
    HarnessOperationLog failed;
    failed.result = QStringLiteral("SYNC_FAILED");
    HarnessOperationLog lower;
    lower.result = QStringLiteral("failed");
    HarnessOperationLog absent;
    EXPECT_TRUE(HarnessObservabilityTab::isFailed(failed));
    EXPECT_FALSE(HarnessObservabilityTab::isFailed(lower));
    EXPECT_FALSE(HarnessObservabilityTab::isFailed(absent));
    models::HarnessPagedResponse<HarnessOperationLog> page;
    page.items = {failed, lower, absent};
    auto f = HarnessObservabilityTab::figures(std::nullopt, page);
    EXPECT_EQ(f.points, 0);
    EXPECT_EQ(f.logs, 3);
    EXPECT_EQ(f.failures, 1);
    page.total = 250;
    EXPECT_EQ(HarnessObservabilityTab::figures(std::nullopt, page).logs, 250);
}

class HarnessObservabilityScreenTest : public harness_test::HarnessConsoleTest {};

TEST_F(HarnessObservabilityScreenTest, TheTabShowsTheTrendAndTheLogsAndReloadsByChannel) {
    velmora::HarnessSettingsPanelServices services;
    services.api = api;
    services.adminDialogs = std::make_shared<harness_test::RecordingAdminDialogs>();
    velmora::HarnessSettingsPanel panel(std::move(services));
    panel.resize(1280, 800);
    panel.show();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !panel.state()->loading(); },
                                           std::chrono::seconds(20)));
    panel.tabs()->setCurrentIndex(3);
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return !panel.state()->loading() && panel.state()->operationPage(); }));
    HarnessObservabilityTab* tab = panel.observabilityTab();
    QStringList figures;
    for (QWidget* card : tab->findChildren<QWidget*>(QStringLiteral("observabilityFigure"))) {
        figures << card->property("caption").toString() + u'=' +
                       card->findChild<QLabel*>(QStringLiteral("observabilityFigureValue"))->text();
    }
    EXPECT_EQ(figures, (QStringList{QStringLiteral("指标点=14"), QStringLiteral("操作日志=56"),
                                    QStringLiteral("最近失败=14")}));
    EXPECT_EQ(tab->findChild<QLabel*>(QStringLiteral("successRateAverage"))->text(),
              QStringLiteral("平均 75.0%"));
    ASSERT_NE(tab->chart()->transition(), nullptr);
    EXPECT_EQ(tab->chart()->transition()->duration(), 150);
    EXPECT_TRUE(tab->chart()->data().lines[0].showDots) << "14 points";
    tab->logList()->relayout();
    int failedCards = 0;
    for (QWidget* card :
         tab->logList()->findChildren<QWidget*>(QStringLiteral("operationLogCard"))) {
        if (!card->isVisible()) continue;
        auto* error = card->findChild<QLabel*>(QStringLiteral("operationLogError"));
        if (card->findChild<QLabel*>(QStringLiteral("operationLogStatus"))->text() ==
            QStringLiteral("失败")) {
            ++failedCards;
            EXPECT_EQ(error->text(), QStringLiteral("MANIFEST_TIMEOUT: 清单下载超时"));
            EXPECT_TRUE(error->isVisible());
        } else {
            EXPECT_FALSE(error->isVisible());
        }
    }
    EXPECT_GT(failedCards, 0);
    const framework::Json metrics = lastBody("queryHarnessGlobalMetrics");
    EXPECT_EQ(metrics.dump(),
              R"({"product":1,"layer":"velmora","channel":"stable","startTime":null,)"
              R"("endTime":null,"granularity":"day"})");
    EXPECT_EQ(lastBody("queryHarnessGlobalOperations")["pageSize"], 100);

    panel.state()->setChannel(QStringLiteral("canary"));
    testing_support::runTask(panel.state()->refreshCurrentTab());
    EXPECT_EQ(lastBody("queryHarnessGlobalMetrics")["channel"], "canary");
    EXPECT_FALSE(lastBody("queryHarnessGlobalOperations").contains("channel"));
}

TEST_F(HarnessObservabilityScreenTest, NothingLoadedShowsNoChartAndNoLogs) {
    HarnessObservabilityTab tab;
    tab.show();
    EXPECT_FALSE(tab.findChild<QWidget*>(QStringLiteral("successRateCard"))->isVisible());
    EXPECT_TRUE(tab.findChild<QLabel*>(QStringLiteral("observabilityNoLogs"))->isVisible());
}

// Whether any pixel of the widget as drawn has exactly `colour` (a glyph's solid core has).
bool drawsIn(QWidget* widget, const QColor& colour) {
    const QImage picture = widget->grab().toImage();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixelColor(x, y).rgb() == colour.rgb()) return true;
        }
    }
    return false;
}

// Under the application's theme the cards, which sit in a list's viewport, still draw the status
// word in the status colour and a failure's error line in the error colour.
TEST_F(HarnessObservabilityScreenTest, LogCardsDrawTheirStatusColoursUnderTheTheme) {
    framework::AppTheme::instance().install(framework::Brightness::Light);
    const auto& t = framework::AppTheme::tokens();
    HarnessOperationLog failed;
    failed.operationId = QStringLiteral("op-failed");
    failed.result = QStringLiteral("SYNC_FAILED");
    failed.errorCode = QStringLiteral("MANIFEST_TIMEOUT");
    HarnessOperationLog succeeded;
    succeeded.operationId = QStringLiteral("op-succeeded");
    succeeded.result = QStringLiteral("SUCCESS");
    models::HarnessPagedResponse<HarnessOperationLog> page;
    page.items = {failed, succeeded};
    HarnessObservabilityTab tab;
    tab.resize(1000, 600);
    tab.show();
    tab.setData(std::nullopt, page);
    tab.logList()->relayout();
    QApplication::processEvents();
    QMap<QString, QWidget*> cards;
    for (QWidget* card :
         tab.logList()->findChildren<QWidget*>(QStringLiteral("operationLogCard"))) {
        if (card->isVisible())
            cards.insert(card->findChild<QLabel*>(QStringLiteral("operationLogId"))->text(), card);
    }
    ASSERT_EQ(cards.size(), 2);
    const struct {
        const char* operation;
        QColor colour;
    } cases[] = {{"op-failed", t.scheme.error}, {"op-succeeded", t.kit.green}};
    for (const auto& c : cases) {
        QWidget* card = cards.value(QString::fromLatin1(c.operation));
        ASSERT_TRUE(card) << c.operation;
        EXPECT_TRUE(
            drawsIn(card->findChild<QLabel*>(QStringLiteral("operationLogStatus")), c.colour))
            << c.operation;
    }
    EXPECT_TRUE(drawsIn(cards.value(QStringLiteral("op-failed"))
                            ->findChild<QLabel*>(QStringLiteral("operationLogError")),
                        t.scheme.error));
}

}  // namespace
