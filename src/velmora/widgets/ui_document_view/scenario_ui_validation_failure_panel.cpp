#include "velmora/widgets/ui_document_view/scenario_ui_validation_failure_panel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/ui_document_view/scenario_ui_panel_parts.h"

namespace velmora {

namespace {

QString reportValue(const std::optional<QString>& text) {
    return text ? *text : QStringLiteral("-");
}

void appendReportList(QString& out, const QStringList& lines) {
    if (lines.isEmpty()) out += QStringLiteral("- none\n");
    for (const QString& line : lines) out += QStringLiteral("- ") + line + u'\n';
}

}  // namespace

QString ScenarioUiValidationFailurePanel::_buildValidationReportText(
    const ScenarioUiDocument& document) {
    QString out = QStringLiteral("Scenario UI preview blocked\n");
    out += QStringLiteral("title: ") + reportValue(document.title()) + u'\n';
    out += QStringLiteral("kind: ") + reportValue(document.documentKind()) + u'\n';
    out += QStringLiteral("entry: ") + reportValue(document.entry()) + u'\n';
    out += QStringLiteral("schemaVersion: ") + reportValue(document.schemaVersion()) + u'\n';
    out += QStringLiteral("--- errors ---\n");
    appendReportList(out, document.validation().errors);
    out += QStringLiteral("--- warnings ---\n");
    appendReportList(out, document.validation().warnings);
    out += QStringLiteral("--- layout.json ---\n");
    out += scenario_panel::jsonText(document.json()) + u'\n';
    return out;
}

ScenarioUiValidationFailurePanel::ScenarioUiValidationFailurePanel(ScenarioUiDocument document,
                                                                   QWidget* parent)
    : ScenarioSduiCard(scenario_panel::errorBoxLook(framework::AppTheme::tokens().scheme), parent),
      _document(std::move(document)) {
    setObjectName(QStringLiteral("scenarioValidationFailurePanel"));
    const framework::ThemeTokens& tokens = framework::AppTheme::tokens();
    const framework::ColorScheme& scheme = tokens.scheme;
    const QColor onContainer = scenario_panel::onErrorContainer(scheme);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(
        scenario_panel::iconLabel(QStringLiteral("error_outline"), scheme.error, 18, this));
    auto* title = new QLabel(QStringLiteral("UI 预览已阻止渲染"), this);
    scenario_panel::setTextLook(title, tokens.textTheme.titleSmall, 700, scheme.error);
    heading->addWidget(title, 1);
    _copy = scenario_panel::textButton(QStringLiteral("content_copy"), QStringLiteral("复制"),
                                       scheme.error, this);
    heading->addWidget(_copy);
    column->addLayout(heading);

    auto* explanation =
        new QLabel(QStringLiteral("当前文档的 `ui/layout.json` 包含会导致视图布局失败的结构，"
                                  "工作台已切换到此安全错误面板，避免预览树破坏点击处理。"),
                   this);
    explanation->setWordWrap(true);
    scenario_panel::setTextLook(explanation, tokens.textTheme.bodySmall, 0, onContainer);
    column->addWidget(explanation);

    for (const QString& error : _document.validation().errors)
        column->addWidget(
            scenario_panel::validationLine(QStringLiteral("cancel"), scheme.error, error, this));
    const QColor tertiary = scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
    for (const QString& warning : _document.validation().warnings)
        column->addWidget(scenario_panel::validationLine(QStringLiteral("info_outline"), tertiary,
                                                         warning, this));

    connect(_copy, &QPushButton::clicked, this, [this] {
        QGuiApplication::clipboard()->setText(_buildValidationReportText(_document));
        framework::Application::toast(QStringLiteral("已复制诊断内容"));
    });
}

}  // namespace velmora
