#pragma once

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>
#include <optional>

namespace framework {

// How a bottom sheet may be closed and how it looks.
struct BottomSheetBehaviour {
    bool dismissible = true;           // a scrim tap and Escape close it
    bool draggable = true;             // the handle shows and drags it
    int topRadius = 0;                 // rounded top corners; the bottom ones stay square
    std::optional<QColor> background;  // else the theme's surface colour
    bool keyboardPadding = false;      // a bottom padding of the keyboard inset
};

// A modal bottom sheet inside the window (not a window of its own, so the focus stays in the
// window): a scrim over the whole window and, at its bottom, a sheet with a drag handle above one
// content widget. The sheet opens at `initial` of the window's height (animated over 200 ms) and
// its handle drags it between `minimum` and `maximum`; it closes (animated) when the scrim is
// tapped or Escape is pressed (both only while dismissible), it is dragged below `minimum` or
// close() is called, then emits closed() and deletes itself; when the window closes it emits
// closed() at once. A content-sized sheet is as tall as its content at the window's width and
// follows it (animated) when the content's height or the keyboard inset changes. Tab and
// Shift+Tab stay among the sheet's own controls, and the window's back keys (Escape, Backspace,
// Back, Alt+Left) do not reach its shortcuts while the focus is in the sheet. When it closes, the
// control that had the window's focus when it opened gets it back, if still shown and enabled. It
// follows the window's size. UI thread only.
class BottomSheetOverlay : public QWidget {
    Q_OBJECT
public:
    struct Shares {
        double initial = 0.5;
        double minimum = 0.25;
        double maximum = 0.9;
    };
    using Behaviour = BottomSheetBehaviour;

    // Opens over the window of `context`, taking ownership of `content`.
    static BottomSheetOverlay* open(QWidget* context, QWidget* content, Shares shares,
                                    Behaviour behaviour = {});
    // The same, as tall as `content` (with the handle and the padding) at the window's width, at
    // most `maximum` of its height, following its height; dragging it down closes it.
    static BottomSheetOverlay* openSizedToContent(QWidget* context, QWidget* content,
                                                  double maximum = 0.9, Behaviour behaviour = {});

    QWidget* content() const { return _content; }
    QWidget* sheet() const { return _sheet; }
    const Behaviour& behaviour() const { return _behaviour; }
    // The padding below the content (the keyboard inset when asked for).
    int bottomPadding() const;
    // The sheet's height as a share of the window's (the target while animating).
    double share() const { return _target; }
    // Moves the sheet to `share`, clamped to the shares' range; below the minimum it closes.
    void dragTo(double share);
    void close();

Q_SIGNALS:
    void closed();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    BottomSheetOverlay(QWidget* window, QWidget* content, Shares shares, Behaviour behaviour);
    void takeFocus();
    void animateTo(double share);
    void place();
    void followContent();
    void finish();

    Shares _shares;
    Behaviour _behaviour;
    std::optional<double> _contentMaximum;  // set for a content-sized sheet
    QWidget* _sheet = nullptr;
    QWidget* _content = nullptr;
    QPointer<QWidget> _focusBefore;  // the window's focus when the sheet opened
    QVariantAnimation _animation;
    double _shown = 0;  // the share drawn now
    double _target = 0;
    bool _closing = false;
    bool _finished = false;
};

}  // namespace framework
