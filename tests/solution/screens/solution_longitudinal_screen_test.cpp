#include "solution/screens/solution_longitudinal_screen.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "solution/ui/solution_controls.h"
#include "solution_test_host.h"
#include "support/network_fixture.h"
#include "support/run_task.h"
#include "widgets/charts/core/chart_view.h"

namespace {

using solution::AssessmentTimepoint;
using solution::Json;
using solution::LongitudinalAnalysis;
using solution::LongitudinalMeasure;
using solution::SolutionLongitudinalScreen;

constexpr const char* kLongitudinal = "/workbench/queryDigitalSolutionLongitudinal";

QStringList shownTexts(const QWidget& root) {
    QStringList out;
    for (const QLabel* label : root.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&root) && !label->text().isEmpty()) out << label->text();
    }
    return out;
}

LongitudinalMeasure measure(const char* values) {
    return LongitudinalMeasure::fromJson(
        Json{{"metricId", "m"}, {"name", "n"}, {"values", Json::parse(values)}});
}

QString wires(const solution::TimepointValues& values) {
    QStringList out;
    for (const auto& [timepoint, value] : values)
        out << solution::toWire(timepoint) + "=" + QString::number(value);
    return out.join(' ');
}

TEST(LongitudinalDerivations, ValuesDropTheUnknownAndFollowTheTimepointOrder) {
    const struct {
        const char* values;
        const char* ordered;
    } cases[] = {
        {R"({"T2":3,"T0":1})", "T0=1 T2=3"},
        {R"({"custom":9,"T3":4,"T1":2})", "T1=2 T3=4 custom=9"},
        {R"({"X":5})", ""},
        {R"({"X":5,"T0":1})", "T0=1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wires(solution::longitudinalOrderedValues(measure(c.values))),
                  QString::fromLatin1(c.ordered))
            << c.values;
    }
}

// Dot i stands at x = i × w / (n − 1) (w / 2 for one value) and y = h − (v − min) / span × h.
TEST(LongitudinalDerivations, ChartDotsStandWhereTheFormulasPutThem) {
    const struct {
        const char* what;
        QList<double> values;
    } cases[] = {
        {"one value", {12}},
        {"two values", {48, 55.5}},
        {"equal values", {7, 7, 7}},
        {"five values", {3, -1, 10, 4.5, 0}},
    };
    constexpr double w = 400;
    constexpr double h = 150;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        solution::TimepointValues values;
        for (qsizetype i = 0; i < c.values.size(); ++i)
            values.append({AssessmentTimepoint(i % 5), c.values[i]});
        widgets::LineChartView chart(solution::longitudinalChartData(values));
        chart.resize(int(w) + 10, int(h) + 10);
        const QPointF origin = chart.plotRect().topLeft();
        ASSERT_EQ(chart.data().lines.size(), 1);
        const auto& line = chart.data().lines.first();
        EXPECT_EQ(line.color, QColor(0xFF3F51B5u));
        EXPECT_EQ(line.width, 2);
        EXPECT_EQ(line.dotRadius, 4);
        EXPECT_FALSE(chart.data().clipData);
        EXPECT_FALSE(chart.data().grid.horizontal || chart.data().grid.vertical);
        EXPECT_FALSE(chart.data().tooltipText || chart.data().tooltipItem);
        EXPECT_EQ(chart.plotRect(), QRectF(5, 5, w, h)) << "a whole dot fits on every edge";
        const double min = *std::min_element(c.values.begin(), c.values.end());
        const double max = *std::max_element(c.values.begin(), c.values.end());
        const double span = max > min ? max - min : 1;
        const qsizetype n = c.values.size();
        for (qsizetype i = 0; i < n; ++i) {
            const double x = n == 1 ? w / 2 : double(i) * w / double(n - 1);
            const double y = h - (c.values[i] - min) / span * h;
            const QPointF dot = chart.spotPoint(0, int(i)) - origin;
            EXPECT_NEAR(dot.x(), x, 1e-9) << i;
            EXPECT_NEAR(dot.y(), y, 1e-9) << i;
        }
    }
    EXPECT_TRUE(solution::longitudinalChartData({}).lines.isEmpty());
}

TEST(LongitudinalDerivations, LimitationsListEveryPointThenTheAdvice) {
    const struct {
        const char* what;
        const char* json;
        QStringList lines;
    } cases[] = {
        {"all passed and reviewed, no advice",
         R"({"points":[{"timepoint":"T0","qualityStatus":"passed","reportStatus":"reviewed"}],
             "followUpRecommendation":"  "})",
         {"复评限制以服务端可比性说明和各时间点状态为准。", "服务端未提供复评建议", "复评建议：—",
          "建议复评日期：—", "页面不自动排程、治疗或生成训练处方。"}},
        {"two T1 points and a custom one, with advice",
         R"({"points":[{"timepoint":"T1","qualityStatus":"caution","reportStatus":"reviewed"},
                       {"timepoint":"T1","qualityStatus":"passed","reportStatus":"draft"},
                       {"timepoint":"custom","qualityStatus":"bogus","reportStatus":"reviewed"}],
             "followUpRecommendation":" 三个月后复评 "})",
         {"T1 质控状态：谨慎，需专业审核。", "T1 报告状态：草稿，暂不作为正式解释。",
          "自定义 质控状态：未知，需专业审核。", "复评建议：三个月后复评", "建议复评日期：—",
          "页面不自动排程、治疗或生成训练处方。"}},
    };
    for (const auto& c : cases) {
        Json analysis = Json::parse(c.json);
        analysis["generatedAt"] = 0;
        analysis["analysisId"] = "a";
        analysis["snapshotId"] = "s";
        EXPECT_EQ(solution::longitudinalLimitations(LongitudinalAnalysis::fromJson(analysis)),
                  c.lines)
            << c.what;
    }
}

// The analysis in the backend's envelope, with the keys a reader needs filled in.
QByteArray enveloped(Json analysis) {
    if (!analysis.contains("analysisId")) analysis["analysisId"] = "a";
    if (!analysis.contains("generatedAt")) analysis["generatedAt"] = 0;
    if (!analysis.contains("snapshotId")) analysis["snapshotId"] = "snap-1";
    return QByteArray::fromStdString(
        Json{{"code", 200}, {"errorMsg", nullptr}, {"data", analysis}}.dump());
}

class SolutionLongitudinalScreenTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        host = std::make_unique<solution_testing::TestHost>(dioClient);
        host->context->project = solution::SolutionProjectContext{1, QStringLiteral("项目一")};
    }

    static solution::LongitudinalQuery query(const char* solutionId = "sol-att") {
        solution::LongitudinalQuery q;
        q.projectId = 1;
        q.groupId = 7;
        q.solutionId = QString::fromLatin1(solutionId);
        return q;
    }

    std::unique_ptr<SolutionLongitudinalScreen> open(solution::LongitudinalQuery q = query(),
                                                     int width = 1280) {
        auto screen = std::make_unique<SolutionLongitudinalScreen>(host->host, std::move(q));
        screen->resize(width, 800);
        screen->show();
        return screen;
    }
    static bool settled(const SolutionLongitudinalScreen& screen) {
        return testing_support::waitUntil([&] {
            return !screen.workbench()->loading() &&
                   (screen.workbench()->analysis() || screen.workbench()->failed());
        });
    }
    std::unique_ptr<SolutionLongitudinalScreen> openWith(const Json& analysis, int width = 1280) {
        server->injectFault(kLongitudinal, {.body = enveloped(analysis)});
        auto screen = open(query(), width);
        EXPECT_TRUE(settled(*screen));
        return screen;
    }

    std::unique_ptr<solution_testing::TestHost> host;
};

Json point(const char* timepoint, const char* quality = "passed", const char* report = "reviewed") {
    return {{"timepoint", timepoint},
            {"qualityStatus", quality},
            {"reportStatus", report},
            {"solutionVersionId", std::string("v-") + timepoint}};
}

Json changing(const char* name) {
    return {{"metricId", name},
            {"name", name},
            {"values", {{"T0", 12}, {"T2", 20.5}}},
            {"absoluteChange", 8.5},
            {"reliableChangeIndex", 0.30000000000000004}};
}

TEST_F(SolutionLongitudinalScreenTest, EachComparabilityShowsItsBannerAndSection) {
    const struct {
        const char* wire;
        const char* banner;
        const char* section;
        const char* caption;
        bool chartAndFigures;
    } cases[] = {
        {"comparable", "可比较", "趋势分析", "服务端指标趋势；统计提示，待专业审核", true},
        {"pending", "正在准备可比性判断，暂不生成变化结论", "并列指标",
         "仅展示服务端点值，不显示连续趋势。", false},
        {"not_comparable", "仅并列查看，不生成变化结论", "并列指标",
         "仅展示服务端点值，不生成连续趋势或变化结论。", false},
        {"unknown", "可比性未知，暂不生成变化结论", "并列指标",
         "仅展示服务端点值，不显示连续趋势。", false},
        {"sideways", "可比性未知，暂不生成变化结论", "并列指标",
         "仅展示服务端点值，不显示连续趋势。", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wire);
        auto screen = openWith({{"analysisId", "a"},
                                {"memberId", 501},
                                {"snapshotId", "snap-1"},
                                {"comparability", c.wire},
                                {"comparabilityReasons", {"版本一致", "设备一致"}},
                                {"points", {point("T0"), point("T2")}},
                                {"measures", {changing("注意")}}});
        const QStringList shown = shownTexts(*screen);
        for (const char* text : {c.banner, c.caption, "服务端可比性说明", "• 版本一致",
                                 "• 设备一致", "T0：12.0", "T2：20.5", "注意"}) {
            EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text;
        }
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.section)));
        EXPECT_EQ(shown.contains(QStringLiteral("绝对变化：8.5")), c.chartAndFigures);
        EXPECT_EQ(shown.contains(QStringLiteral("可靠变化指数：0.30000000000000004")),
                  c.chartAndFigures);
        EXPECT_EQ(screen->findChildren<widgets::LineChartView*>().size(),
                  c.chartAndFigures ? 1 : 0);
    }
}

TEST_F(SolutionLongitudinalScreenTest, HeaderTimelineLimitsAndReview) {
    auto screen = openWith(
        {{"analysisId", "a"},
         {"snapshotId", "snap-1"},
         {"comparability", "comparable"},
         {"points",
          {point("T1", "caution"), point("T1", "passed", "draft"), point("custom", "pending")}},
         {"measures", {Json{{"name", "只有 X"}, {"values", {{"X", 3}}}}}},
         {"reviewComment", " "}});
    const QStringList shown = shownTexts(*screen);
    for (const char* text : {"成员：—",
                             "方案：注意力评估方案",
                             "方案快照：snap-1",
                             "维度：—",
                             "项目：项目一 · 项目组：未选择项目组",
                             "T0",
                             "T3",
                             "自定义",
                             "未执行",
                             "版本 v-T1",
                             "质控 谨慎",
                             "报告 已审核",
                             "设备 —",
                             "执行时间 —",
                             "• T1 质控状态：谨慎，需专业审核。",
                             "• T1 报告状态：草稿，暂不作为正式解释。",
                             "• 自定义 质控状态：待判定，需专业审核。",
                             "• 服务端未提供复评建议",
                             "暂无纵向审核记录",
                             "审核人：—",
                             "审核时间：—",
                             "审核意见：—"}) {
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text;
    }
    // The first T1 point stands in the timeline; the second only in the limits.
    EXPECT_FALSE(shown.contains(QStringLiteral("质控 通过")));
    // A measure with only an unknown timepoint draws no chart and an empty value row.
    EXPECT_TRUE(screen->findChildren<widgets::LineChartView*>().isEmpty());
}

// The header names the solution as the library lists it, and by its id without the library.
TEST_F(SolutionLongitudinalScreenTest, WithoutTheLibraryTheSolutionGoesByItsId) {
    server->injectFault("/workbench/queryDigitalSolutionPage", {.httpStatus = 503});
    auto screen = openWith({{"comparability", "comparable"}, {"points", {point("T0")}}});
    EXPECT_TRUE(shownTexts(*screen).contains(QStringLiteral("方案：sol-att")));
}

TEST_F(SolutionLongitudinalScreenTest, TheTimelineStacksBelow540Pixels) {
    auto screen = openWith({{"comparability", "comparable"}, {"points", {point("T0")}}});
    auto* timeline = screen->findChild<QWidget*>(QStringLiteral("solution-longitudinal-timeline"));
    ASSERT_NE(timeline, nullptr);
    const auto cards = [&] {
        QList<QWidget*> out;
        for (QWidget* w : timeline->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->objectName().startsWith(QLatin1String("solution-longitudinal-point-"))) out << w;
        return out;
    };
    // On its own, so no enclosing layout sizes it back.
    timeline->setParent(nullptr);
    timeline->show();
    for (const int width : {539, 540, 900}) {
        SCOPED_TRACE(width);
        timeline->resize(width, 600);
        timeline->layout()->activate();
        const QList<QWidget*> shown = cards();
        ASSERT_EQ(shown.size(), 4);
        const bool row = shown[0]->y() == shown[1]->y();
        EXPECT_EQ(row, width >= 540);
        if (row) {
            EXPECT_EQ(shown[0]->width(), (width - 3 * 8) / 4);
        } else {
            EXPECT_EQ(shown[0]->width(), width);
        }
    }
    delete timeline;
}

TEST_F(SolutionLongitudinalScreenTest, NoPointsAndNoMeasuresIsTheEmptyCaseNotAFailure) {
    auto screen = openWith({{"comparability", "pending"}, {"points", Json::array()}});
    const QStringList shown = shownTexts(*screen);
    EXPECT_TRUE(shown.contains(QStringLiteral("正在准备可比性判断，暂不生成变化结论")));
    EXPECT_TRUE(shown.contains(QStringLiteral("暂无可用纵向数据")));
    EXPECT_FALSE(shown.contains(QStringLiteral("时间轴")));
}

TEST_F(SolutionLongitudinalScreenTest, FailuresKeepTheAnalysisAndOnlyTheNewestLoadCounts) {
    server->injectFault(kLongitudinal, {.httpStatus = 500});
    auto screen = open();
    ASSERT_TRUE(settled(*screen));
    EXPECT_TRUE(shownTexts(*screen).contains(QStringLiteral("纵向分析加载失败")));
    auto& w = *screen->workbench();
    w.load();
    ASSERT_TRUE(settled(*screen));
    ASSERT_TRUE(w.analysis());
    EXPECT_EQ(w.analysis()->analysisId, QStringLiteral("lon-001"));

    server->injectFault(kLongitudinal, {.httpStatus = 500});
    w.load();
    ASSERT_TRUE(testing_support::waitUntil([&] { return w.failed() && !w.loading(); }));
    EXPECT_TRUE(shownTexts(*screen).contains(QStringLiteral("刷新失败，以下仍显示上一次结果")));
    EXPECT_TRUE(shownTexts(*screen).contains(QStringLiteral("持续注意")));

    // A late first reply changes nothing once a second load has started.
    server->injectFault(kLongitudinal,
                        {.body = enveloped({{"analysisId", "late"}}), .delayMs = 600});
    w.load();
    w.load();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !w.loading(); }));
    EXPECT_EQ(w.analysis()->analysisId, QStringLiteral("lon-001"));
    EXPECT_FALSE(w.failed());
    QTest::qWait(800);
    EXPECT_EQ(w.analysis()->analysisId, QStringLiteral("lon-001"));
    EXPECT_FALSE(w.loading());
}

TEST_F(SolutionLongitudinalScreenTest, OnlyAQueryWithOtherJsonLoadsAgain) {
    auto screen = open();
    ASSERT_TRUE(settled(*screen));
    const int before = int(server->requestsTo(kLongitudinal).size());
    screen->setQuery(query());
    QTest::qWait(100);
    EXPECT_EQ(int(server->requestsTo(kLongitudinal).size()), before);
    solution::LongitudinalQuery other = query();
    other.timepoints = {AssessmentTimepoint::t0};
    screen->setQuery(other);
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return int(server->requestsTo(kLongitudinal).size()) == before + 1; }));
}

}  // namespace
