#include "velmora/widgets/ui_document_view/modules/inquiry_copilot_module_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "framework/theme/app_theme.h"
#include "scenario_widget_queries.h"
#include "support/log_capture.h"
#include "support/print_to.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/core/scenario/modules/scenario_module_registry.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/widgets/scenario_ui/scenario_ui_render_context.h"
#include "velmora/widgets/ui_document_view/modules/scenario_module_runtime_error_panel.h"
#include "velmora/widgets/ui_document_view/modules/scenario_module_runtime_registry.h"

namespace {

using framework::Json;
using velmora::InquiryCopilotModuleView;
using velmora::ScenarioRuntimeController;
using velmora::ScenarioUiRenderContext;

class InquiryCopilotTest : public ::testing::Test {
protected:
    ScenarioUiRenderContext boundContext(bool withController) {
        ScenarioUiRenderContext context;
        context.document = std::make_shared<velmora::ScenarioUiDocument>(
            velmora::ScenarioUiDocument::fromJson(Json{
                {"kind", "scenarioApp"}, {"moduleBinding", {{"moduleId", " inquiry-copilot "}}}}));
        if (withController) context.runtimeController = &controller;
        return context;
    }

    std::unique_ptr<InquiryCopilotModuleView> makeView() {
        std::unique_ptr<QWidget> view(
            velmora::ScenarioModuleRuntimeRegistry::build(nullptr, boundContext(true)));
        auto* copilot = qobject_cast<InquiryCopilotModuleView*>(view.get());
        EXPECT_NE(copilot, nullptr);
        if (!copilot) return nullptr;
        view.release();
        return std::unique_ptr<InquiryCopilotModuleView>(copilot);
    }

    static QString text(const QWidget* view, const char* name) {
        if (const auto* edit = view->findChild<QPlainTextEdit*>(QString::fromLatin1(name)))
            return edit->toPlainText();
        const auto* label = view->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text()
                     : QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
    }

    static void settle() { QCoreApplication::processEvents(); }

    ScenarioRuntimeController controller;
};

TEST_F(InquiryCopilotTest, WithoutAControllerShowsTheErrorPanelAndSeedsNothing) {
    testing_support::LogCapture log;
    std::unique_ptr<QWidget> view(
        velmora::ScenarioModuleRuntimeRegistry::build(nullptr, boundContext(false)));
    auto* panel = qobject_cast<velmora::ScenarioModuleRuntimeErrorPanel*>(view.get());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->title(), QStringLiteral("模块运行时不可用"));
    // The user reads a sentence; the class names go to the log.
    EXPECT_EQ(panel->message(), QStringLiteral("辅助问诊只能在场景运行页中使用。"));
    EXPECT_FALSE((panel->message() + panel->detail()).contains(QStringLiteral("Scenario")));
    EXPECT_TRUE(log.contains(QStringLiteral("ScenarioRuntimeController")));
    EXPECT_TRUE(controller.snapshotUiState().empty());
}

TEST_F(InquiryCopilotTest, SeedsOnlyAbsentKeysAndReadsTheStoredValues) {
    controller.setUiValue(QStringLiteral("asrThreshold"), Json(200));
    controller.setFormValue(QStringLiteral("transcript"), Json("  旧转写 "));
    auto view = makeView();
    ASSERT_TRUE(view);
    EXPECT_EQ(controller.uiValue(QStringLiteral("asrThreshold")), Json(200));
    EXPECT_EQ(controller.uiValue(QStringLiteral("riskLevel")), Json("pending"));
    EXPECT_EQ(controller.formValue(QStringLiteral("inquiryTranscript")), Json(""));
    EXPECT_EQ(text(view.get(), "copilotThresholdChip"), QStringLiteral("阈值 200 字"));
    EXPECT_EQ(view->thresholdChoice()->currentText(), QStringLiteral("200 字"));
    EXPECT_EQ(view->transcriptInput()->toPlainText(), QStringLiteral("  旧转写 "));
    EXPECT_EQ(text(view.get(), "copilotDraft"), QStringLiteral("旧转写"));
    EXPECT_EQ(text(view.get(), "copilotRiskMetric"), QStringLiteral("pending"));
    EXPECT_EQ(text(view.get(), "copilotPageChip"), QStringLiteral("调试页"));

    controller.setUiValue(QStringLiteral("asrThreshold"), Json(150.7));
    settle();
    EXPECT_EQ(text(view.get(), "copilotThresholdChip"), QStringLiteral("阈值 150 字"));
    EXPECT_EQ(view->thresholdChoice()->currentIndex(), -1);
}

TEST_F(InquiryCopilotTest, RiskColoursTestHighThenMediumThenLow) {
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    const framework::KitColors& kit = framework::AppTheme::tokens().kit;
    const QColor tertiary = scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
    const struct {
        const char* risk;
        QColor colour;
    } cases[] = {{"HIGH", scheme.error}, {"中高", scheme.error}, {"low-medium", kit.orange},
                 {"低", kit.green},      {"pending", tertiary},  {"", tertiary}};
    for (const auto& c : cases)
        EXPECT_EQ(InquiryCopilotModuleView::_riskColor(QString::fromUtf8(c.risk), scheme), c.colour)
            << c.risk;
}

TEST_F(InquiryCopilotTest, RecordAndPauseToggleOnlyTheirFlags) {
    auto view = makeView();
    ASSERT_TRUE(view);
    view->pauseButton()->click();
    EXPECT_EQ(controller.uiValue(QStringLiteral("paused")), Json(true));
    view->recordButton()->click();
    view->recordButton()->click();
    EXPECT_EQ(controller.uiValue(QStringLiteral("recording")), Json(false));
    EXPECT_EQ(controller.uiValue(QStringLiteral("paused")), Json(false));
    view->recordButton()->click();
    view->pauseButton()->click();
    settle();
    EXPECT_EQ(text(view.get(), "copilotRecordingChip"), QStringLiteral("录音中"));
    EXPECT_EQ(text(view.get(), "copilotThresholdChip"), QStringLiteral("已暂停"));
    EXPECT_EQ(text(view.get(), "copilotRecordingMetric"), QStringLiteral("进行中 · 暂停"));
    EXPECT_EQ(view->recordButton()->text(), QStringLiteral("停止录音"));
    EXPECT_EQ(view->pauseButton()->text(), QStringLiteral("继续"));
}

TEST_F(InquiryCopilotTest, ClearLeavesNothingShownEvenFromFallbackKeys) {
    controller.setFormValue(QStringLiteral("transcript"), Json("旧转写"));
    controller.setFormValue(QStringLiteral("summary"), Json("旧摘要"));
    controller.setFormValue(QStringLiteral("riskLevel"), Json("高"));
    controller.setUiValue(QStringLiteral("asrThreshold"), Json(500));
    auto view = makeView();
    ASSERT_TRUE(view);
    controller.setFormValue(QStringLiteral("inquiryChiefComplaint"), Json("失眠"));
    settle();
    EXPECT_EQ(text(view.get(), "copilotChiefComplaint"), QStringLiteral("失眠"));
    EXPECT_EQ(text(view.get(), "copilotRiskMetric"), QStringLiteral("高"));

    view->clearButton()->click();
    settle();
    EXPECT_TRUE(view->transcriptInput()->toPlainText().isEmpty());
    EXPECT_TRUE(view->summaryInput()->toPlainText().isEmpty());
    EXPECT_EQ(text(view.get(), "copilotDraft"), QStringLiteral("尚未采集到转写内容。"));
    EXPECT_EQ(text(view.get(), "copilotChiefComplaint"), QStringLiteral("等待分析"));
    EXPECT_EQ(text(view.get(), "copilotDiagnosisTendency"), QStringLiteral("等待分析"));
    EXPECT_EQ(text(view.get(), "copilotRiskMetric"), QStringLiteral("pending"));
    EXPECT_EQ(controller.uiValue(QStringLiteral("asrThreshold")), Json(500));
    EXPECT_EQ(controller.uiValue(QStringLiteral("hintCards")).size(), 3u);
}

TEST_F(InquiryCopilotTest, HintsComeFromAListOrOneText) {
    const struct {
        const char* name;
        Json hints;
        QStringList shown;
    } cases[] = {
        {"an empty list",
         Json::array(),
         {"补充患者主诉与现病史。", "记录风险评估和药物变化。", "点击“开始分析”生成结构化摘要。"}},
        {"one text", Json(" 注意睡眠 "), {"注意睡眠"}},
        {"a list", Json::array({"甲", "乙"}), {"甲", "乙"}},
    };
    auto view = makeView();
    ASSERT_TRUE(view);
    for (const auto& c : cases) {
        controller.setUiValue(QStringLiteral("hintCards"), c.hints);
        settle();
        const auto* hints = view->findChild<QWidget*>(QStringLiteral("copilotHints"));
        ASSERT_NE(hints, nullptr);
        EXPECT_EQ(scenario_test::labelTexts(hints).filter(QRegularExpression(".+")), c.shown)
            << c.name;
    }
}

TEST_F(InquiryCopilotTest, LayoutFollowsTheWidth) {
    auto view = makeView();
    ASSERT_TRUE(view);
    const struct {
        int width;
        bool narrow;
        bool sideBySide;
    } cases[] = {
        {759, true, false}, {760, false, false}, {1079, false, false}, {1080, false, true}};
    view->show();
    for (const auto& c : cases) {
        view->resize(c.width, 700);
        ASSERT_EQ(view->width(), c.width);
        EXPECT_EQ(view->isNarrowLayout(), c.narrow) << c.width;
        EXPECT_EQ(view->isSideBySideLayout(), c.sideBySide) << c.width;
    }
}

TEST_F(InquiryCopilotTest, TypingWritesEveryKeystrokeAndKeepsCursorAndBlanks) {
    auto view = makeView();
    ASSERT_TRUE(view);
    view->resize(1100, 800);
    view->show();
    QPlainTextEdit* input = view->transcriptInput();
    input->setFocus();
    QTest::keyClicks(input, QStringLiteral("ab "));
    settle();
    EXPECT_EQ(controller.formValue(QStringLiteral("inquiryTranscript")), Json("ab "));
    EXPECT_EQ(input->toPlainText(), QStringLiteral("ab "));
    EXPECT_EQ(input->textCursor().position(), 3);
    EXPECT_EQ(text(view.get(), "copilotDraft"), QStringLiteral("ab"));
    // A text written elsewhere replaces the input's, the cursor at its end.
    controller.setFormValue(QStringLiteral("inquiryTranscript"), Json("患者自述"));
    settle();
    EXPECT_EQ(input->toPlainText(), QStringLiteral("患者自述"));
    EXPECT_EQ(input->textCursor().position(), 4);
}

}  // namespace
