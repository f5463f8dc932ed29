#pragma once

#include <QString>
#include <optional>

class QHBoxLayout;
class QLabel;
class QWidget;

namespace chat {

// Lays out a matrix question in `owner`: the title strip when `strip` is present, a 10-high gap
// and `body` in a white box of radius 16 without shadow, all inside `margin` left and right.
void layOutMatrixQuestion(QWidget* owner, const std::optional<QString>& strip, QWidget* body,
                          int margin);

// The centred grey 20 px line a question shows its current answer in.
QLabel* matrixChoiceLabel();

// The texts of a scale's two ends, at the ends of a row.
QHBoxLayout* matrixEndsRow(const QString& left, const QString& right);

// "您的选择: " followed by `text`.
QString matrixChoiceText(const QString& text);

}  // namespace chat
