#pragma once

#include <QColor>
#include <QString>

#include "framework/theme/theme_tokens.h"

class QLabel;
class QLayout;
class QWidget;

namespace velmora {

// Small pieces the chat views share. UI thread.

// The colour scheme of the installed theme.
const framework::ColorScheme& chatScheme();
// A colour as a style-sheet value, alpha included.
QString cssColor(const QColor& color);
// A word-wrapped label that shows `text` as plain text (never rich text: the chat shows model,
// tool and server texts), selectable by mouse and keyboard unless told otherwise.
QLabel* plainTextLabel(const QString& text, QWidget* parent, bool selectable = true);
// The same in the system's fixed-width font.
QLabel* monospaceLabel(const QString& text, QWidget* parent);
// Drops the cached sizes of every layout in `root` and below, so a height asked for right after
// a change (also of a widget never shown) reflects it.
void invalidateLayouts(QWidget* root);
// Drops the sizes that the layouts from `widget`'s parent up to `top` keep of the widgets on
// that path: what a change of `widget` alone needs, without touching its siblings.
void invalidateUpTo(QWidget* widget, QWidget* top);
// Takes every item out of `layout`. Their widgets leave the widget tree at once and are deleted
// once control is back in the event loop: one of them may be the button whose click is
// rebuilding the layout, and it is still inside its own event.
void discardLayoutItems(QLayout* layout);
// `color` at `alpha` (0..1).
QColor withAlpha(QColor color, double alpha);

}  // namespace velmora
