#pragma once

#include <QFrame>
#include <functional>

class QScrollArea;

namespace velmora {

// A focusable row of the model and agent pickers: a press and release inside it is a tap, and
// so is Enter or Space while it has the focus; the arrows move the focus to the row beside it
// (framework::handlePickerRowKey). Its look is the subclass's. UI thread.
class PickerRow : public QFrame {
public:
    PickerRow(std::function<void()> onTap, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> _onTap;
};

// The frameless, see-through area the pickers scroll their rows in, up and down only.
QScrollArea* pickerScrollArea(QWidget* parent);

}  // namespace velmora
