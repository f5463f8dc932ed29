// The button component and the button group.
#include <QBoxLayout>

#include "framework/platform/flow_layout.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_action_button.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_builder_support.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_card.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_ui_style_tokens.h"

namespace velmora {

using framework::Json;
using Registry = ScenarioSduiComponentRegistry;

QWidget* Registry::_buildButton(QWidget* parent, const ScenarioSduiComponentContext& context) {
    ScenarioUiActionSpec action = ScenarioSduiActionButton::_actionFromComponent(context.node());
    std::optional<QString> icon = action.icon;
    if (!icon) {
        if (QString own = sdui::entryText(context.node(), "icon"); !own.isEmpty()) icon = own;
    }
    QWidget* button = ScenarioSduiActionButton::create(std::move(action), context, parent, icon);
    return button ? button : sdui::emptyBox(parent);
}

QWidget* Registry::_buildButtonGroup(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const QList<Json> children = _readComponentChildren(context.node());
    if (children.isEmpty()) return sdui::emptyBox(parent);
    QString direction = sdui::entryText(context.node(), "direction");
    if (direction.isEmpty()) direction = sdui::entryText(context.node(), "axis");
    const bool vertical = direction.toLower() == u"vertical";
    const auto spacingValue = context.node().find("spacing");
    const std::optional<double> spacing =
        spacingValue == context.node().end() ? std::nullopt : _asDouble(*spacingValue);
    const int gap = qMax(0, qRound(spacing.value_or(8)));

    const ScenarioUiStyleSpec style = sdui::specStyle(context.renderContext());
    auto* outer = new QWidget(parent);
    auto* outerLayout = new QVBoxLayout(outer);
    outerLayout->setContentsMargins(0, qRound(ScenarioUiStyleTokens::spaceSection(style)), 0, 0);
    auto* frame =
        new ScenarioSduiCard({.radius = ScenarioUiStyleTokens::radiusField(style)}, outer);
    frame->setObjectName(QStringLiteral("scenarioButtonGroup"));
    outerLayout->addWidget(frame);
    const QMargins padding = ScenarioUiStyleTokens::sectionPadding(style).toMargins();
    QLayout* layout = nullptr;
    if (vertical) {
        auto* column = new QVBoxLayout(frame);
        column->setSpacing(0);
        column->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        layout = column;
    } else {
        // Each neighbour is preceded by the gap and the row spaces by it too: 2 × spacing.
        auto* flow = new framework::FlowLayout(gap, gap, frame);
        flow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        layout = flow;
    }
    layout->setContentsMargins(padding);
    for (qsizetype i = 0; i < children.size(); ++i) {
        const QString path = context.path() + QStringLiteral(".children[%1]").arg(i);
        QWidget* child = buildComponent(frame, context.child(children[i], path));
        if (vertical) {
            auto* column = static_cast<QVBoxLayout*>(layout);
            if (i > 0) column->addSpacing(gap);
            column->addWidget(child, 0, Qt::AlignLeft);
            continue;
        }
        if (i == 0) {
            layout->addWidget(child);
            continue;
        }
        auto* spaced = new QWidget(frame);
        auto* row = new QHBoxLayout(spaced);
        row->setContentsMargins(gap, 0, 0, 0);
        row->setSpacing(0);
        child->setParent(spaced);
        row->addWidget(child);
        layout->addWidget(spaced);
    }
    return outer;
}

}  // namespace velmora
