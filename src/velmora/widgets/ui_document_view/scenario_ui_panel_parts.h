#pragma once

#include <QColor>
#include <QString>

#include "framework/core/json/json.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_card.h"

class QLabel;
class QPushButton;
class QWidget;

namespace framework {
struct ColorScheme;
struct TextStyle;
}  // namespace framework

namespace velmora {

// Small views the flat-UI-record, validation and module panels share. UI thread.
namespace scenario_panel {

// The container roles of the error colour, falling back to the plain roles a theme sets.
QColor errorContainer(const framework::ColorScheme& scheme);
QColor onErrorContainer(const framework::ColorScheme& scheme);
// A box tinted in the error container colour with a faint error border and rounded corners.
ScenarioSduiCard::Look errorBoxLook(const framework::ColorScheme& scheme);

// The value at a dotted path: segments trimmed, empty ones skipped; a map entered by the segment,
// else by the integer it reads as (sign and "0x" allowed) written in decimal; a list by an index
// within bounds; anything else, or a missing step, gives null. No segment: the root itself.
framework::Json resolveDottedPath(const framework::Json& root, const QString& path);

// JSON indented by two blanks; a value JSON cannot encode in its text form; empty for null.
QString jsonText(const framework::Json& value);

QLabel* iconLabel(const QString& icon, const QColor& color, int size, QWidget* parent);
void setTextLook(QLabel* label, const framework::TextStyle& style, int weight, const QColor& color);
// Plain text, word-wrapped and selectable by mouse.
QLabel* selectableLabel(const QString& text, QWidget* parent);
QLabel* monospaceLabel(const QString& text, QWidget* parent);
// A flat button of an icon and a text in one colour.
QPushButton* textButton(const QString& icon, const QString& text, const QColor& color,
                        QWidget* parent);
// An icon beside a text in one colour, the text wrapping under itself.
QWidget* validationLine(const QString& icon, const QColor& color, const QString& text,
                        QWidget* parent);
// A small pill with fully rounded ends and semibold text.
QLabel* pill(const QString& text, const QColor& fill, const QColor& ink, QWidget* parent);

}  // namespace scenario_panel

}  // namespace velmora
