#include "velmora/widgets/ui_document_view/scenario_sdui_builder_support.h"

#include <QLabel>
#include <QVBoxLayout>

#include "framework/core/json/json_text_form.h"
#include "framework/theme/app_theme.h"
#include "framework/theme/text_colour.h"
#include "velmora/widgets/scenario_ui/scenario_ui_render_context.h"

namespace velmora::sdui {

QWidget* emptyBox(QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setFixedSize(0, 0);
    return box;
}

ScenarioUiStyleSpec specStyle(const ScenarioUiRenderContext& context) {
    return context.spec ? context.spec->style : ScenarioUiStyleSpec{};
}

QVBoxLayout* framedCard(QWidget* outer, const QMargins& margin, ScenarioSduiCard::Look look,
                        const QMarginsF& padding, int spacing) {
    auto* outerLayout = new QVBoxLayout(outer);
    outerLayout->setContentsMargins(margin);
    auto* card = new ScenarioSduiCard(std::move(look), outer);
    outerLayout->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(padding.toMargins());
    column->setSpacing(spacing);
    return column;
}

QLabel* secondaryNote(const QString& text, QWidget* parent) {
    const framework::ThemeTokens& tokens = framework::AppTheme::tokens();
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(tokens.textTheme.bodySmall.font(label->font()));
    framework::setTextColour(label, tokens.scheme.onSurfaceVariant.isValid()
                                        ? tokens.scheme.onSurfaceVariant
                                        : tokens.scheme.onSurface);
    return label;
}

}  // namespace velmora::sdui
