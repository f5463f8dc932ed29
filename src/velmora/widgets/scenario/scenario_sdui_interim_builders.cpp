// The builders of the generic types until their own builders replace them through
// registerBuilder: containers as the generic column, texts, buttons, field tiles, dividers.
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "framework/core/json/json_text_form.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "velmora/core/scenario/scenario_value_coercion.h"
#include "velmora/widgets/scenario/scenario_sdui_action_button.h"
#include "velmora/widgets/scenario/scenario_sdui_bindings.h"
#include "velmora/widgets/scenario/scenario_sdui_build_scope.h"
#include "velmora/widgets/scenario/scenario_sdui_builder_support.h"
#include "velmora/widgets/scenario/scenario_sdui_card.h"
#include "velmora/widgets/scenario/scenario_sdui_component_context.h"
#include "velmora/widgets/scenario/scenario_sdui_component_registry.h"
#include "velmora/widgets/scenario/scenario_sdui_field_tile.h"
#include "velmora/widgets/scenario/scenario_ui_style_tokens.h"
#include "widgets/markdown/drisk_markdown.h"

namespace velmora {

namespace {

using framework::Json;
using Registry = ScenarioSduiComponentRegistry;

// The generic column, headed by the component header in the workbench view.
QWidget* interimContainer(QWidget* parent, const ScenarioSduiComponentContext& context) {
    if (context.renderContext().isProductPreview())
        return Registry::_buildGenericColumn(parent, context);
    auto* view = new QWidget(parent);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(Registry::_buildHeader(view, QStringLiteral("dashboard_outlined"),
                                             context.description(), context.title()));
    column->addWidget(Registry::_buildGenericColumn(view, context));
    return view;
}

}  // namespace

QWidget* Registry::_buildPlaceholder(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const framework::ThemeTokens& tokens = framework::AppTheme::tokens();
    const framework::ColorScheme& scheme = tokens.scheme;
    const ScenarioUiStyleSpec style = sdui::specStyle(context.renderContext());
    QColor fill = scheme.errorContainer.isValid() ? scheme.errorContainer : scheme.error;
    fill.setAlphaF(0.22f);
    QColor border = scheme.error;
    border.setAlphaF(0.18f);
    auto* box = new ScenarioSduiCard(
        {.background = fill, .border = border, .radius = ScenarioUiStyleTokens::radiusField(style)},
        parent);
    box->setObjectName(QStringLiteral("scenarioPlaceholder"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(ScenarioUiStyleTokens::sectionPadding(style).toMargins());
    column->setSpacing(0);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(6);
    auto* icon = new QLabel(box);
    icon->setPixmap(framework::kitIconPixmap(QStringLiteral("help_outline"), scheme.error, 16,
                                             box->devicePixelRatioF()));
    heading->addWidget(icon);
    auto* type = new QLabel(QStringLiteral("Unknown component: ") + context.type(), box);
    type->setObjectName(QStringLiteral("scenarioPlaceholderType"));
    // The type scale has no label roles; title-small has the large label's size.
    framework::TextStyle typeStyle = tokens.textTheme.titleSmall;
    typeStyle.weight = 700;
    type->setFont(typeStyle.font(type->font()));
    QPalette typePalette = type->palette();
    typePalette.setColor(QPalette::WindowText, scheme.error);
    type->setPalette(typePalette);
    heading->addWidget(type, 1);
    column->addLayout(heading);

    column->addSpacing(6);
    QString line = context.title();
    if (const auto description = context.description())
        line += QStringLiteral(" · ") + *description;
    auto* summary = new QLabel(line, box);
    summary->setObjectName(QStringLiteral("scenarioPlaceholderLine"));
    summary->setTextFormat(Qt::PlainText);
    summary->setFont(tokens.textTheme.bodySmall.font(summary->font()));
    QPalette summaryPalette = summary->palette();
    summaryPalette.setColor(QPalette::WindowText, scheme.onErrorContainer.isValid()
                                                      ? scheme.onErrorContainer
                                                      : scheme.onError);
    summary->setPalette(summaryPalette);
    column->addWidget(summary);

    column->addSpacing(8);
    // Rich text only for the 1.4 line height; the JSON itself is escaped.
    auto* json =
        new QLabel(QStringLiteral("<div style=\"line-height:140%; white-space:pre-wrap;\">%1</div>")
                       .arg(ScenarioSduiBindings::_jsonEncode(context.node()).toHtmlEscaped()),
                   box);
    json->setObjectName(QStringLiteral("scenarioPlaceholderJson"));
    json->setTextFormat(Qt::RichText);
    json->setTextInteractionFlags(Qt::TextSelectableByMouse);
    json->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    column->addWidget(json);

    // Past the depth cap the JSON above already shows what lies below.
    if (context.depth() > kMaxNodeDepth) return box;
    const QList<Json> children = _readComponentChildren(context.node());
    if (children.isEmpty()) return box;
    column->addSpacing(10);
    auto* below = new QVBoxLayout;
    below->setSpacing(8);
    for (qsizetype i = 0; i < children.size(); ++i) {
        const QString path = context.path() + QStringLiteral(".children[%1]").arg(i);
        below->addWidget(buildComponent(box, context.child(children[i], path)));
    }
    column->addLayout(below);
    return box;
}

QWidget* Registry::_buildPanel(QWidget* parent, const ScenarioSduiComponentContext& context) {
    return interimContainer(parent, context);
}
QWidget* Registry::_buildHeaderSection(QWidget* parent,
                                       const ScenarioSduiComponentContext& context) {
    return interimContainer(parent, context);
}
QWidget* Registry::_buildPageShell(QWidget* parent, const ScenarioSduiComponentContext& context) {
    return interimContainer(parent, context);
}
QWidget* Registry::_buildSection(QWidget* parent, const ScenarioSduiComponentContext& context) {
    return interimContainer(parent, context);
}
QWidget* Registry::_buildSurface(QWidget* parent, const ScenarioSduiComponentContext& context) {
    return interimContainer(parent, context);
}
QWidget* Registry::_buildScreen(QWidget* parent, const ScenarioSduiComponentContext& context) {
    return interimContainer(parent, context);
}
QWidget* Registry::_buildRegion(QWidget* parent, const ScenarioSduiComponentContext& context) {
    return interimContainer(parent, context);
}
QWidget* Registry::_buildStickyFooter(QWidget* parent,
                                      const ScenarioSduiComponentContext& context) {
    return interimContainer(parent, context);
}
QWidget* Registry::_buildToolbar(QWidget* parent, const ScenarioSduiComponentContext& context) {
    return interimContainer(parent, context);
}
void Registry::_registerInterimBuilders() {
    const auto add = [](std::initializer_list<const char*> names, Builder builder) {
        for (const char* name : names) registerBuilder(QString::fromUtf8(name), builder);
    };
    add({"layout", "panel", "card", "detail", "container", "group", "table", "custom",
         "builtin.assessment_panel", "builtin.report_interpretation_panel",
         "builtin.inquiry_workbench_panel", "builtin.document_workbench_panel",
         "builtin.record_pipeline_panel", "builtin.mdt_orchestrator_panel",
         "builtin.business_artifact_panel", "builtin.asset_import_panel"},
        &_buildPanel);
    add({"header"}, &_buildHeaderSection);
    add({"pageShell", "page-shell"}, &_buildPageShell);
    add({"section", "assessment.report", "clinical.transcriptPanel", "report.section"},
        &_buildSection);
    add({"surface", "empty.guided", "success.summary", "media.imageCapture", "media.fileCapture",
         "media.analysisStatus", "clinical.asrWorkbench"},
        &_buildSurface);
    add({"screen"}, &_buildScreen);
    add({"region"}, &_buildRegion);
    add({"stickyFooter", "sticky-footer"}, &_buildStickyFooter);
    add({"toolbar", "workflow.primaryActionBar"}, &_buildToolbar);
    add({"hero", "assessment.intro", "report.heroSummary"}, &_buildHero);
    add({"listItem", "list-item"}, &_buildListItemSemantic);
    add({"spacer", "space", "gap", "horizontal-spacer", "vertical-spacer"}, &_buildSpacer);
    add({"divider", "separator", "hr"}, &_buildDivider);
    add({"vertical-divider", "v-divider", "divider-vertical"}, &_buildVerticalDivider);
    add({"placeholder", "unknown"}, &_buildPlaceholder);
    add({"componentRef", "component-ref"}, &_buildComponentRef);
    add({"text"}, &_buildText);
    add({"textarea"}, &_buildTextarea);
    add({"markdown"}, &_buildMarkdown);
    add({"json"}, &_buildJson);
    add({"button"}, &_buildButton);
    add({"button-group"}, &_buildButtonGroup);
    add({"form"}, &_buildForm);
    add({"number"}, &_buildNumber);
    // The further builders, in the table's order, so that each normalised key goes to the
    // first builder that claims it.
    _registerChoiceBuilders();
    _registerLayoutBuilders();
    _registerImageBuilders();
    _registerInputBuilders();
    _registerContentBuilders();
}

}  // namespace velmora
