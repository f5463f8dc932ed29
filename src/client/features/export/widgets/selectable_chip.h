#pragma once

#include <QColor>
#include <QPushButton>
#include <QVariantAnimation>

namespace client {

// A chip of one data item in the colour of its kind. Its look moves between selected (filled,
// white bold text) and unselected (white, text in the colour) over 200 ms. A click emits
// clicked() as any button; the owner decides the new selection. UI thread.
class SelectableChip : public QPushButton {
    Q_OBJECT
public:
    SelectableChip(const QString& label, QColor color, QWidget* parent = nullptr);

    bool isSelected() const { return _selected; }
    void setSelected(bool selected);

private:
    void paintLook(double selectedness);

    QColor _color;
    bool _selected = false;
    QVariantAnimation _fade;
};

}  // namespace client
