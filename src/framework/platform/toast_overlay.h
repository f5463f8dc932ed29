#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;
class QToolButton;

namespace framework {

// One toast: an information icon, the text centred at 16 px and a close button. It closes
// itself after five seconds.
class ToastCard : public QFrame {
    Q_OBJECT
public:
    static constexpr int kAutoCloseMs = 5000;
    static constexpr int kFlashMs = 400;

    explicit ToastCard(const QString& text, QWidget* parent = nullptr);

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

    QLabel* _text;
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

    ToastCard* showToast(const QString& text);
    QList<ToastCard*> toasts() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ToastOverlay(QWidget* window);
    void place();
};

}  // namespace framework
