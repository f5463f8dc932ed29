#pragma once

#include <QFrame>

class QWidget;

namespace velmora {

// A card of a harness list that opens and closes: a click where it opens, or Enter or Space
// while it has the keyboard, which it shows with the focus ring and keeps while it is redrawn.
// A card that does not open takes neither. UI thread.
class HarnessToggleCard : public QFrame {
public:
    explicit HarnessToggleCard(QWidget* parent);

protected:
    // Flips the card; the owner redraws it.
    virtual void toggle() = 0;
    // Whether a click at `pos` (the card's coordinates) opens or closes it: anywhere unless told.
    virtual bool togglesAt(const QPoint& pos) const;

    void setToggleable(bool toggleable);
    // Made after the other cards, the controls in `body` would come last in the Tab order: they
    // follow their card.
    void orderControlsAfterCard(QWidget* body);

    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool _toggleable = true;
};

}  // namespace velmora
