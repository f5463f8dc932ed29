#pragma once

#include <QDialog>
#include <QHash>
#include <QPointer>

class QKeyEvent;
class QPushButton;

namespace framework {

// A dialog whose box is panel(): a window of its own, or, after setLayer(true), a layer inside
// its parent's window, over all of it. The layer dims the window's content, shows the box in the
// middle and takes every press; a press beside the box calls pressedOutside(). It is modal within
// the window: it takes the focus when shown (the control focused before opening it inside the
// box, else its first field that takes typed text, else the default button, else its first
// control), Tab and Shift+Tab stay among its
// controls, the window's back keys (Escape, Backspace, Back, Alt+Left) do not reach the window's
// shortcuts (a shortcut of its own content for such a key fires instead), and the focus goes back
// where it was when it closes. Escape closes it, layer or window, after asking whether to drop
// what the user typed in its fields since it was shown (the question starts on the button that
// keeps it). Enter or Space presses the focused push or tool button; Enter presses the default
// button from any other control that leaves Enter alone, as in a dialog window. It follows the
// window's size, whatever resizes it. UI thread only.
class ModalLayerDialog : public QDialog {
    Q_OBJECT
public:
    explicit ModalLayerDialog(QWidget* parent);
    // Stops following the application's focus before the widget parts go: hiding while they
    // are destroyed moves the focus.
    ~ModalLayerDialog() override;

    // Before the dialog is shown; only a dialog with a parent becomes a layer. A layer is a child
    // of its parent's window, not of its parent, yet still goes with that parent: deleted at once
    // when the parent is destroyed, as a child of it would be.
    void setLayer(bool layer);
    // Before the dialog is shown: a layer when its parent's window is shown, else a window (over
    // a window not shown yet there is nothing to draw a layer in).
    void setLayerIfWindowShown();
    // As setLayerIfWindowShown; a layer's box then keeps the size the dialog was given for a
    // window of its own (the layer itself covers the whole window).
    void setLayerIfWindowShownKeepingSize();
    bool isLayer() const { return _layer; }
    // The dialog's own box: the whole dialog, or its part inside the layer.
    QWidget* panel() const { return _panel; }
    // The corner radius of the box as a layer, filled in the box's window colour (a window of its
    // own stays square: without a compositor it cannot be translucent). 0, the default, fills the
    // box square.
    void setBoxRadius(qreal radius);

    // Whether a text field of the box holds other text than when the box was first shown (a
    // choice made is no typed text). Fields added later count when they hold text.
    bool holdsInput() const;

protected:
    // A press beside the box of a layer.
    virtual void pressedOutside() = 0;
    // Whether Escape may close the dialog now; true here.
    virtual bool closesOnEscape() const { return true; }
    // What Escape does once nothing changed would be lost unasked: reject() here.
    virtual void closeByEscape() { reject(); }

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void focusInside();
    // Fires the first enabled shortcut of a shown control of the layer that `key` presses; false
    // when there is none.
    bool activateOwnShortcut(const QKeyEvent& key);
    void followDefaultButton(QWidget* focus);
    void escape();

    // First: event() reads it while the panel below is made (its ChildAdded reaches us).
    bool _layer = false;
    qreal _boxRadius = 0;
    QWidget* _panel;
    QPointer<QWidget> _focusBefore;      // as a layer: where the focus was when it opened
    QPointer<QWidget> _focusChosen;      // the box's control to focus, chosen before the reparent
    QPointer<QPushButton> _mainDefault;  // as a layer: the default button when it opened
    QHash<const QWidget*, QString> _fieldsShown;  // the fields' values when first shown
    bool _fieldsTaken = false;
    QPointer<QDialog> _discardQuestion;  // while Escape asks
};

}  // namespace framework
