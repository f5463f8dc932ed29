#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace chat {

// The widgets under `part` that Tab reaches, in the order they were made (the reading order).
QList<QWidget*> cardTabStops(QWidget* part);

// Keeps the arrow keys of a card's buttons in the card: on a button under the root, Up and Left
// move the keyboard to the card's previous button, Down and Right to its next, in reading order,
// and stop at the first and the last. A button walks the window's whole focus chain on an arrow,
// out of the card to the app bar or side bar; Tab still leaves the card. Fields, sliders and
// scrolling bodies keep their arrows. Buttons a card makes later are covered: each is watched
// once it takes the keyboard. UI thread only.
class CardArrowWalk : public QObject {
    Q_OBJECT
public:
    // Watches the buttons under `root`, which owns the walk.
    explicit CardArrowWalk(QWidget* root);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QWidget* focused);

    QPointer<QWidget> _root;
};

}  // namespace chat
