#pragma once

#include <QMargins>
#include <QString>

#include "framework/core/json/json.h"
#include "velmora/core/scenario/models/scenario_ui.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_card.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_entry_text.h"

class QLabel;
class QVBoxLayout;
class QWidget;

namespace velmora {

struct ScenarioUiRenderContext;

// Small readers and frames the component builders share.
namespace sdui {

// The style of the context's flat UI record, else the empty style.
ScenarioUiStyleSpec specStyle(const ScenarioUiRenderContext& context);
// A card inside `outer` below the margin, padded; its column (with `spacing`) is returned.
QVBoxLayout* framedCard(QWidget* outer, const QMargins& margin, ScenarioSduiCard::Look look,
                        const QMarginsF& padding, int spacing);
// An empty widget of zero width and height: what a hidden or empty node shows.
QWidget* emptyBox(QWidget* parent);
// Body-small text in the on-surface-variant colour, word-wrapped.
QLabel* secondaryNote(const QString& text, QWidget* parent);

}  // namespace sdui

}  // namespace velmora
