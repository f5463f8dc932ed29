#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QWidget>

class QTimer;
class QToolButton;

namespace framework {

class ElidedLabel;

// One toast: an information icon, the text centred at 16 px and a close button. The text wraps,
// breaks a word wider than the card, and ends with an ellipsis after kMaxLines lines. It closes
// itself after five seconds.
class ToastCard : public QFrame {
    Q_OBJECT
public:
    static constexpr int kAutoCloseMs = 5000;
    static constexpr int kFlashMs = 400;
    static constexpr int kMaxLines = 6;

    explicit ToastCard(const QString& text, QWidget* parent = nullptr);

    // The whole text, also when it is shown cut.
    QString text() const;
    QToolButton* closeButton() const { return _close; }

    // The same message was raised again while this card shows it: the card flashes its
    // outline and stays its five seconds from now, so the repeat is seen without a second card.
    void renew();

signals:
    void closed();
    void renewed();

private:
    void dismiss();
    void outline(bool flashing);

    ElidedLabel* _text;
    QToolButton* _close;
    QTimer* _autoClose;
    bool _dismissed = false;
};

// The toast layer of a window: toasts stack in a column at the top centre, above every other
// child, and leave the rest of the window free for input.
class ToastOverlay : public QWidget {
    Q_OBJECT
public:
    // The layer of `widget`'s window, made on first use.
    static ToastOverlay* of(QWidget* widget);

    // A layer opened over `window` after a toast keeps the toasts above it: the toast layer of
    // that window, if any, goes back to the top. Nothing when the window has none.
    static void keepAbove(QWidget* window);

    ToastCard* showToast(const QString& text);
    QList<ToastCard*> toasts() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ToastOverlay(QWidget* window);
    void place();
};

}  // namespace framework
