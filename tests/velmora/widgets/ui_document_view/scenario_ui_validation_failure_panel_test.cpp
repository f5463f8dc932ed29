#include "velmora/widgets/ui_document_view/scenario_ui_validation_failure_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "scenario_widget_queries.h"
#include "support/print_to.h"
#include "support/toast_recorder.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"

namespace {

using framework::Json;
using velmora::ScenarioUiDocument;
using velmora::ScenarioUiValidationFailurePanel;

TEST(ValidationFailurePanelTest, ReportTextIsTheGolden) {
    const ScenarioUiDocument document =
        ScenarioUiDocument::fromJson(Json{{"kind", "scenarioApp"},
                                          {"title", " 问诊 "},
                                          {"layoutPreset", " Wizard "},
                                          {"schemaVersion", 2}});
    ASSERT_EQ(document.validation().errors,
              QStringList{QStringLiteral("ui/layout.json 的 layoutPreset 不在模板注册表: Wizard")});
    const QString expected = QStringLiteral(
        "Scenario UI preview blocked\n"
        "title: 问诊\n"
        "kind: scenarioApp\n"
        "entry: -\n"
        "schemaVersion: 2\n"
        "--- errors ---\n"
        "- ui/layout.json 的 layoutPreset 不在模板注册表: Wizard\n"
        "--- warnings ---\n"
        "- none\n"
        "--- layout.json ---\n"
        "{\n"
        "  \"kind\": \"scenarioApp\",\n"
        "  \"title\": \" 问诊 \",\n"
        "  \"layoutPreset\": \" Wizard \",\n"
        "  \"schemaVersion\": 2\n"
        "}\n");
    EXPECT_EQ(ScenarioUiValidationFailurePanel::_buildValidationReportText(document), expected);
}

TEST(ValidationFailurePanelTest, AbsentOrBlankMetadataPrintsADash) {
    const struct {
        const char* name;
        Json document;
        const char* line;
    } cases[] = {
        {"no title", Json::object(), "title: -\n"},
        {"no kind and no type", Json::object(), "kind: -\n"},
        {"a kind of blanks", Json{{"kind", "   "}}, "kind: -\n"},
        {"the type stands in for the kind", Json{{"type", "card"}}, "kind: card\n"},
        {"no errors", Json::object(), "--- errors ---\n- none\n--- warnings ---\n- none\n"},
        {"an empty map", Json::object(), "--- layout.json ---\n{}\n"},
    };
    for (const auto& c : cases) {
        const QString report = ScenarioUiValidationFailurePanel::_buildValidationReportText(
            ScenarioUiDocument::fromJson(c.document));
        EXPECT_TRUE(report.contains(QString::fromUtf8(c.line))) << c.name << ":\n"
                                                                << report.toStdString();
        EXPECT_TRUE(report.endsWith(u'\n')) << c.name;
    }
}

TEST(ValidationFailurePanelTest, ListsErrorsAndWarningsAndCopiesTheReport) {
    // A module-bound document skips the template checks; a card in a row is an error there.
    const ScenarioUiDocument document =
        ScenarioUiDocument::fromJson(Json{{"kind", "scenarioApp"},
                                          {"moduleBinding", {{"moduleId", "free-chat"}}},
                                          {"layout",
                                           {{"type", "horizontal"},
                                            {"dataSource", "x"},
                                            {"children", Json::array({{{"type", "card"}}})}}}});
    ASSERT_FALSE(document.validation().errors.isEmpty());
    ASSERT_FALSE(document.validation().warnings.isEmpty());
    ScenarioUiValidationFailurePanel panel(document);
    const QStringList texts = scenario_test::labelTexts(&panel);
    EXPECT_TRUE(texts.contains(QStringLiteral("UI 预览已阻止渲染")));
    for (const QString& line : document.validation().errors + document.validation().warnings)
        EXPECT_TRUE(texts.contains(line)) << line.toStdString();

    testing_support::ToastRecorder recorder;
    QApplication::clipboard()->clear();
    panel.copyButton()->click();
    EXPECT_EQ(recorder.toasts, QStringList{QStringLiteral("已复制诊断内容")});
    EXPECT_EQ(QApplication::clipboard()->text(),
              ScenarioUiValidationFailurePanel::_buildValidationReportText(document));
}

}  // namespace
