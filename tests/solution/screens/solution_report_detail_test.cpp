#include "solution/screens/solution_report_detail.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "framework/platform/elided_label.h"
#include "framework/theme/app_theme.h"
#include "solution/screens/solution_report_screen.h"
#include "solution/ui/solution_controls.h"
#include "solution_test_host.h"
#include "support/local_time_zone.h"
#include "support/network_fixture.h"

namespace {

using solution::ReportStatus;
using solution::SolutionReport;

// The detail of one report, inside a palette scope, with a comment field of its own.
struct Panel {
    explicit Panel(const SolutionReport& report) {
        scope.resize(900, 1400);
        comment = new QPlainTextEdit(&scope);
        QWidget* detail = solution::solutionReportDetail(report, comment, &scope);
        detail->resize(900, 1400);
        scope.show();
    }
    QStringList texts() const {
        QStringList out;
        for (const QWidget* w : scope.findChildren<QWidget*>()) {
            if (const auto* elided = qobject_cast<const framework::ElidedLabel*>(w))
                out << elided->fullText();
            else if (const auto* label = qobject_cast<const QLabel*>(w))
                out << label->text();
            else if (const auto* button = qobject_cast<const QPushButton*>(w))
                out << button->text();
        }
        return out;
    }
    bool shows(const QString& text) const { return texts().contains(text); }
    // The value cell beside a label of the meta grids.
    const framework::ElidedLabel* meta(const QString& label) const {
        for (const auto* w : scope.findChildren<framework::ElidedLabel*>())
            if (w->accessibleName() == label) return w;
        return nullptr;
    }
    QPushButton* review() const {
        return scope.findChild<QPushButton*>(QStringLiteral("solution-report-review-button"));
    }

    solution::SolutionPaletteScope scope;
    QPlainTextEdit* comment;
};

SolutionReport baseReport() {
    SolutionReport r;
    r.reportId = QStringLiteral("rep-0001-long");
    r.sessionId = QStringLiteral("sess0001");
    r.snapshotId = QStringLiteral("snap-123456789");
    r.qualityAssessmentId = QStringLiteral("qc-001");
    r.reportVersion = QStringLiteral("1.0.0");
    r.timepoint = solution::AssessmentTimepoint::t0;
    r.solutionId = QStringLiteral("sol-att");
    r.solutionName = QStringLiteral("注意力评估方案");
    r.solutionVersion = QStringLiteral("1.2.0");
    r.memberName = QStringLiteral("张三");
    r.memberCode = QStringLiteral("S-01");
    r.memberAge = 34;
    r.memberGender = 1;
    r.status = ReportStatus::caution;
    r.normVersions = {QStringLiteral("np-adult@2024")};
    r.qualityRuleVersion = QStringLiteral("qc-2025.1");
    r.generatedAt = QDateTime(QDate(2025, 3, 7), QTime(1, 5), Qt::UTC);
    solution::ReportDimensionResult d;
    d.dimensionId = QStringLiteral("att");
    d.name = QStringLiteral("持续注意");
    d.standardScore = 52.34;
    d.percentile = 84.6;
    d.rawMetrics = {{QStringLiteral("命中数"), 12.0}, {QStringLiteral("错误率"), 0.456}};
    d.evidenceLevel = QStringLiteral("moderate");
    d.limitations = {QStringLiteral("单次施测")};
    r.dimensions = {d};
    return r;
}

TEST(SolutionReportDetail, ADimensionsScoresMetricsAndTheRecordsItLinks) {
    testing_support::LocalTimeZone zone("Asia/Shanghai");
    const Panel panel(baseReport());
    for (const char* text :
         {"张三 · 方案报告", "注意力评估方案 v1.2.0 · 生成于 2025-03-07 09:05 · 报告版本 1.0.0",
          "多维结果（1）", "持续注意", "52.3", "P85", "标准分", "百分位", "moderate", "暂无解释",
          "· 单次施测", "质控结论", "质控记录：qc-001", "质控规则版本：qc-2025.1", "常模与审核",
          "np-adult@2024", "关联记录",
          "报告结果须结合工具证据、常模版本与限制说明综合解释，不单独形成诊断结论。"}) {
        EXPECT_TRUE(panel.shows(QString::fromUtf8(text))) << text;
    }
    EXPECT_FALSE(panel.shows(QStringLiteral("结果不可解释")));
    // Whole numbers without decimals, the rest with two, in the order received.
    const auto* metrics =
        panel.scope.findChild<QWidget*>(QStringLiteral("solution-report-metrics"));
    ASSERT_TRUE(metrics);
    EXPECT_EQ(metrics->accessibleName(), QStringLiteral("命中数 12，错误率 0.46"));
    const std::pair<const char*, const char*> metas[] = {
        {"患者/被试", "张三"}, {"被试编号", "S-01"},  {"年龄", "34 岁"},
        {"性别", "男"},        {"时间点", "T0"},      {"方案编号", "#sol-att"},
        {"快照", "#snap-123"}, {"会话", "#sess0001"}, {"报告编号", "#rep-0001"}};
    for (const auto& [label, value] : metas) {
        const auto* cell = panel.meta(QString::fromUtf8(label));
        ASSERT_TRUE(cell) << label;
        EXPECT_EQ(cell->fullText(), QString::fromUtf8(value)) << label;
    }
    EXPECT_EQ(panel.meta(QStringLiteral("快照"))->toolTip(), QStringLiteral("snap-123456789"));
    EXPECT_TRUE(panel.meta(QStringLiteral("性别"))->toolTip().isEmpty());
    EXPECT_TRUE(panel.comment->isEnabled());
    ASSERT_TRUE(panel.review());
    EXPECT_EQ(panel.review()->text(), QStringLiteral("无审核权限"));
    EXPECT_FALSE(panel.review()->isEnabled());
}

TEST(SolutionReportDetail, MissingValuesAndTheMemberRules) {
    SolutionReport r = baseReport();
    r.memberName = QStringLiteral("  ");
    r.memberCode = QStringLiteral("   ");
    r.memberId = 17;
    r.memberAge.reset();
    r.memberGender = 0;
    r.solutionId.clear();
    r.snapshotId.clear();
    r.normVersions.clear();
    r.qualityRuleVersion.reset();
    r.dimensions.first().standardScore.reset();
    r.dimensions.first().evidenceLevel = QStringLiteral("unknown");
    r.dimensions.first().rawMetrics.clear();
    const Panel panel(r);
    EXPECT_TRUE(panel.shows(QStringLiteral("成员 #17 · 方案报告")));
    EXPECT_EQ(panel.meta(QStringLiteral("被试编号"))->fullText(), QStringLiteral("   "));
    EXPECT_EQ(panel.meta(QStringLiteral("年龄"))->fullText(), QStringLiteral("未提供"));
    EXPECT_EQ(panel.meta(QStringLiteral("性别"))->fullText(), QStringLiteral("未提供"));
    EXPECT_EQ(panel.meta(QStringLiteral("方案编号"))->fullText(), QStringLiteral("未提供"));
    EXPECT_TRUE(panel.meta(QStringLiteral("方案编号"))->toolTip().isEmpty());
    EXPECT_EQ(panel.meta(QStringLiteral("快照"))->fullText(), QStringLiteral("#"));
    EXPECT_TRUE(panel.shows(QStringLiteral("—")));
    EXPECT_TRUE(panel.shows(QStringLiteral("未匹配")));
    EXPECT_FALSE(panel.shows(QStringLiteral("unknown")));
    EXPECT_FALSE(panel.scope.findChild<QWidget*>(QStringLiteral("solution-report-metrics")));
    for (const QString& text : panel.texts())
        EXPECT_FALSE(text.startsWith(QStringLiteral("质控规则版本"))) << text.toStdString();

    r.memberId.reset();
    r.memberGender = 2;
    const Panel anonymous(r);
    EXPECT_TRUE(anonymous.shows(QStringLiteral("患者/被试信息未提供 · 方案报告")));
    EXPECT_EQ(anonymous.meta(QStringLiteral("性别"))->fullText(), QStringLiteral("女"));
}

TEST(SolutionReportDetail, StatusesDecideTheSectionsTheFieldAndTheButton) {
    struct Case {
        ReportStatus status;
        bool uninterpretable;
        bool commentEnabled;
        const char* button;
        const char* pill;
    };
    const Case cases[] = {
        {ReportStatus::pendingQuality, false, false, "质控未通过", "待质控"},
        {ReportStatus::draft, false, true, "无审核权限", "草稿"},
        {ReportStatus::interpretable, false, true, "无审核权限", "可解释"},
        {ReportStatus::retestRecommended, false, false, "质控未通过", "建议补测"},
        {ReportStatus::uninterpretable, true, false, "质控未通过", "不可解释"},
        {ReportStatus::reviewed, false, false, "已审核", "已审核"},
        {ReportStatus::unknown, true, false, "质控未通过", "未知"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pill);
        SolutionReport r = baseReport();
        r.status = c.status;
        r.dimensions = {r.dimensions.first(), r.dimensions.first(), r.dimensions.first()};
        const Panel panel(r);
        const QString pill = QString::fromUtf8(c.pill);
        EXPECT_EQ(panel.shows(QStringLiteral("结果不可解释")), c.uninterpretable);
        EXPECT_EQ(panel.shows(QStringLiteral("当前报告不可解释（") + pill +
                              QStringLiteral("），不展示维度解释。")),
                  c.uninterpretable);
        EXPECT_EQ(panel.shows(QStringLiteral("持续注意")), !c.uninterpretable);
        EXPECT_EQ(panel.comment->isEnabled(), c.commentEnabled);
        EXPECT_EQ(panel.review()->text(), QString::fromUtf8(c.button));
        EXPECT_FALSE(panel.review()->isEnabled());
    }

    SolutionReport r = baseReport();
    r.status = ReportStatus::uninterpretable;
    r.unmatchedNormReasons = {QStringLiteral("缺少年龄信息"), QStringLiteral("常模版本不兼容")};
    EXPECT_TRUE(Panel(r).shows(QStringLiteral("原因：缺少年龄信息、常模版本不兼容")));
    r.unmatchedNormReasons.clear();
    for (const QString& text : Panel(r).texts())
        EXPECT_FALSE(text.startsWith(QStringLiteral("原因："))) << text.toStdString();

    r = baseReport();
    r.dimensions.clear();
    const Panel empty(r);
    EXPECT_TRUE(empty.shows(QStringLiteral("多维结果（0）")));
    EXPECT_TRUE(empty.shows(QStringLiteral("暂无维度结果")));

    r.status = ReportStatus::draft;
    r.reviewComment = QStringLiteral("请补充第二次施测后再审核");
    const Panel draft(r);
    EXPECT_TRUE(draft.shows(QStringLiteral("审核意见（已审核）")));
    EXPECT_TRUE(draft.shows(QStringLiteral("请补充第二次施测后再审核")));
}

// The comment field is framed, brighter when it takes text, and named by a label of its own
// that stays when text is typed, as a placeholder would not.
TEST(SolutionReportDetail, TheCommentFieldIsOutlinedUnderItsLabel) {
    const auto& tokens = framework::AppTheme::tokens();
    const struct {
        ReportStatus status;
        QColor border;
    } cases[] = {{ReportStatus::draft, tokens.scheme.outline},
                 {ReportStatus::reviewed, tokens.scheme.outlineVariant}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.status));
        SolutionReport r = baseReport();
        r.status = c.status;
        Panel panel(r);
        panel.comment->setPlainText(QStringLiteral("待复核"));
        panel.scope.setFocus();
        QApplication::processEvents();
        const QLabel* label = nullptr;
        for (const QLabel* l : panel.scope.findChildren<QLabel*>())
            if (l->text() == QStringLiteral("审核意见")) label = l;
        ASSERT_TRUE(label);
        EXPECT_EQ(label->buddy(), panel.comment);
        EXPECT_TRUE(label->isVisibleTo(&panel.scope));
        const QImage field = panel.comment->grab().toImage();
        EXPECT_EQ(field.pixelColor(0, field.height() / 2).rgb(), c.border.rgb());
    }
}

class SolutionReportCardsTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        host = std::make_unique<solution_testing::TestHost>(dioClient);
    }
    std::unique_ptr<solution_testing::TestHost> host;
};

// The titles of cards without a name, and the stand-in's seeded report with its scores.
TEST_F(SolutionReportCardsTest, CardTitlesFallBackAndTheSeededReportReadsAsDesigned) {
    server->injectFault(
        "/workbench/queryDigitalSolutionReports",
        {.body = QByteArray(
             R"({"code":200,"data":{"result":[)"
             R"({"reportId":"a","memberId":17,"timepoint":"T1","status":"mystery"},)"
             R"({"reportId":"b","timepoint":"T2"},{"reportId":"c","memberCode":" C-9 "}],)"
             R"("page":{"current":1,"size":20,"total":3}}})")});
    solution::ReportQuery query;
    query.projectId = 1;
    query.groupId = 7;
    solution::SolutionReportScreen screen(host->host, query);
    screen.resize(1280, 800);
    screen.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.workbench()->items().size() == 3; }, 10000));
    const std::pair<const char*, const char*> titles[] = {
        {"a", "成员 #17"}, {"b", "T2 报告"}, {"c", "被试 C-9"}};
    for (const auto& [id, title] : titles) {
        auto* card =
            screen.findChild<QWidget*>(QStringLiteral("solution-report-card-") + QLatin1String(id));
        ASSERT_TRUE(card) << id;
        EXPECT_EQ(card->accessibleName(), QString::fromUtf8(title));
    }
    auto* unknown = screen.findChild<QWidget*>(QStringLiteral("solution-report-card-a"));
    bool pill = false;
    // StatusPill declares no meta object of its own, so findChildren cannot tell it apart.
    for (const QWidget* w : unknown->findChildren<QWidget*>()) {
        if (const auto* p = dynamic_cast<const solution::StatusPill*>(w))
            pill = pill || p->label() == QStringLiteral("未知");
    }
    EXPECT_TRUE(pill) << "an unknown status is still listed";

    screen.workbench()->load();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !screen.workbench()->loading() && screen.workbench()->total() == 41; },
        10000));
    const Panel panel(*screen.workbench()->selected());
    EXPECT_TRUE(panel.shows(QStringLiteral("52.3")));
    EXPECT_TRUE(panel.shows(QStringLiteral("P85")));
}

}  // namespace
