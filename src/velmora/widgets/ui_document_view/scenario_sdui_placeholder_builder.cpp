// The placeholder: what a node of a type without a builder shows.
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "framework/theme/text_colour.h"
#include "velmora/widgets/common/widgets_logging.h"
#include "velmora/widgets/scenario_ui/scenario_ui_render_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_bindings.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_builder_support.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_card.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_ui_style_tokens.h"

namespace velmora {

using framework::Json;
using Registry = ScenarioSduiComponentRegistry;

namespace {

// The box naming the node's type, with its title line and JSON; a product view shows the user a
// sentence instead and leaves the type and JSON to the log.
ScenarioSduiCard* placeholderBox(QWidget* parent, const ScenarioSduiComponentContext& context) {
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
    const bool product = hidesWorkbenchChrome(context.renderContext().experienceMode());
    const QString nodeJson = ScenarioSduiBindings::_jsonEncode(context.node());
    if (product) {
        qCInfo(lcVelmoraWidgets).noquote()
            << "Unknown component: " + context.type() + " at " + context.path() + ": " + nodeJson;
    }
    auto* type = new QLabel(product ? QStringLiteral("此处内容暂不支持显示。")
                                    : QStringLiteral("Unknown component: ") + context.type(),
                            box);
    type->setObjectName(QStringLiteral("scenarioPlaceholderType"));
    // The type scale has no label roles; title-small has the large label's size.
    framework::TextStyle typeStyle = tokens.textTheme.titleSmall;
    typeStyle.weight = 700;
    type->setFont(typeStyle.font(type->font()));
    framework::setTextColour(type, scheme.error);
    heading->addWidget(type, 1);
    column->addLayout(heading);
    if (product) return box;

    column->addSpacing(6);
    QString line = context.title();
    if (const auto description = context.description())
        line += QStringLiteral(" · ") + *description;
    auto* summary = new QLabel(line, box);
    summary->setObjectName(QStringLiteral("scenarioPlaceholderLine"));
    summary->setTextFormat(Qt::PlainText);
    summary->setFont(tokens.textTheme.bodySmall.font(summary->font()));
    framework::setTextColour(
        summary, scheme.onErrorContainer.isValid() ? scheme.onErrorContainer : scheme.onError);
    column->addWidget(summary);

    column->addSpacing(8);
    // Rich text only for the 1.4 line height; the JSON itself is escaped.
    auto* json =
        new QLabel(QStringLiteral("<div style=\"line-height:140%; white-space:pre-wrap;\">%1</div>")
                       .arg(nodeJson.toHtmlEscaped()),
                   box);
    json->setObjectName(QStringLiteral("scenarioPlaceholderJson"));
    json->setTextFormat(Qt::RichText);
    json->setTextInteractionFlags(Qt::TextSelectableByMouse);
    json->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    column->addWidget(json);
    return box;
}

}  // namespace

QWidget* Registry::_buildCutReference(QWidget* parent,
                                      const ScenarioSduiComponentContext& context) {
    return placeholderBox(parent, context);
}

QWidget* Registry::_buildPlaceholder(QWidget* parent, const ScenarioSduiComponentContext& context) {
    ScenarioSduiCard* box = placeholderBox(parent, context);
    // Past the depth cap the JSON already shows what lies below.
    if (context.depth() > kMaxNodeDepth) return box;
    const QList<Json> children = _readComponentChildren(context.node());
    if (children.isEmpty()) return box;
    auto* column = static_cast<QVBoxLayout*>(box->layout());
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

}  // namespace velmora
