#pragma once

#include <QLabel>
#include <QString>

class QBoxLayout;

namespace agent {

// A selectable plain-text label for a conversation bubble: as wide as its longest line, and
// wrapped only where the row is narrower than that.
QLabel* bubbleText(const QString& text, QWidget* parent = nullptr);

// A row that holds `bubble` at its right or left end. A layout's alignment would give a wrapped
// text less height than its lines need: the row is measured at its full width, the bubble then
// placed at its own.
QBoxLayout* bubbleRow(QWidget* bubble, bool right);

}  // namespace agent
