#pragma once

#include <QtGlobal>

class QPainter;
class QWidget;

namespace framework {

// The theme's 2-pixel focus ring just inside `widget`'s rectangle, its corners of `radius` (a
// circle when the widget is square and `radius` is half its side), drawn only while `widget` has
// the keyboard. For widgets that paint themselves and take the focus; called from their
// paintEvent, after their own painting, on `painter` open on them. UI thread.
void paintFocusRing(QPainter& painter, const QWidget& widget, qreal radius);

}  // namespace framework
