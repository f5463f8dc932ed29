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

// The node itself read as a field spec: its key is its state key.
QWidget* interimFieldTile(QWidget* parent, const ScenarioSduiComponentContext& context) {
    Json field = context.node();
    if (!field.contains("key"))
        field["key"] = ScenarioSduiBindings::_resolveComponentStateKey(field);
    if (!field.contains("label")) field["label"] = context.title();
    ScenarioUiFieldSpec spec;
    try {
        spec = ScenarioUiFieldSpec::fromJson(field);
    } catch (const framework::JsonDecodeError&) {
        return Registry::_buildPlaceholder(parent, context);
    }
    QWidget* tile = ScenarioSduiFieldTile::create(spec, context, parent);
    if (tile && !context.conditions().enabled) tile->setEnabled(false);
    return tile;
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
QWidget* Registry::_buildHero(QWidget* parent, const ScenarioSduiComponentContext& context) {
    return interimContainer(parent, context);
}
QWidget* Registry::_buildListItemSemantic(QWidget* parent,
                                          const ScenarioSduiComponentContext& context) {
    return interimContainer(parent, context);
}

QWidget* Registry::_buildSpacer(QWidget* parent, const ScenarioSduiComponentContext& context) {
    int size = 12;
    for (const char* key : {"size", "height", "width"}) {
        const auto found = context.node().find(key);
        if (found == context.node().end()) continue;
        if (const auto value = asInteger(&*found); value && *value >= 0) {
            size = int(qMin<qint64>(*value, 2000));
            break;
        }
    }
    auto* spacer = new QWidget(parent);
    spacer->setObjectName(QStringLiteral("scenarioSpacer"));
    spacer->setFixedSize(size, size);
    return spacer;
}

QWidget* Registry::_buildDivider(QWidget* parent, const ScenarioSduiComponentContext&) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setObjectName(QStringLiteral("scenarioDivider"));
    return line;
}

QWidget* Registry::_buildVerticalDivider(QWidget* parent, const ScenarioSduiComponentContext&) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    line->setObjectName(QStringLiteral("scenarioVerticalDivider"));
    return line;
}

QWidget* Registry::_buildComponentRef(QWidget* parent,
                                      const ScenarioSduiComponentContext& context) {
    QString id;
    for (const char* key : {"ref", "componentId", "component", "target"}) {
        const auto found = context.node().find(key);
        if (found == context.node().end() || found->is_null()) continue;
        id = framework::json::textForm(*found).trimmed();
        if (!id.isEmpty()) break;
    }
    // buildValue expands an indexed id with the reference guard; anything else is unresolved.
    if (id.isEmpty() || !context.componentIndex().contains(id)) {
        auto* label = new QLabel(QStringLiteral("未能解析 componentRef"), parent);
        label->setObjectName(QStringLiteral("scenarioUnresolvedReference"));
        return label;
    }
    return buildValue(parent, context, Json(id), context.path() + QStringLiteral(".ref"));
}

QWidget* Registry::_buildText(QWidget* parent, const ScenarioSduiComponentContext& context) {
    return buildValue(parent, context,
                      ScenarioSduiBindings::_componentPreviewSource(context, context.node()),
                      context.path() + QStringLiteral(".value"));
}

QWidget* Registry::_buildTextarea(QWidget* parent, const ScenarioSduiComponentContext& context) {
    return interimFieldTile(parent, context);
}

QWidget* Registry::_buildMarkdown(QWidget* parent, const ScenarioSduiComponentContext& context) {
    auto* markdown = new widgets::DriskMarkdown(
        ScenarioSduiBindings::_componentDisplayText(context, context.node()), parent);
    markdown->setStyle(framework::AppTheme::tokens().textTheme.bodyMedium);
    return markdown;
}

QWidget* Registry::_buildJson(QWidget* parent, const ScenarioSduiComponentContext& context) {
    return _buildJsonValue(parent,
                           ScenarioSduiBindings::_componentPreviewSource(context, context.node()));
}

QWidget* Registry::_buildForm(QWidget* parent, const ScenarioSduiComponentContext& context) {
    return interimContainer(parent, context);
}

QWidget* Registry::_buildNumber(QWidget* parent, const ScenarioSduiComponentContext& context) {
    return interimFieldTile(parent, context);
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
