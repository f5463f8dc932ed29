#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QToolButton;

namespace framework {

// One toast: an information icon, the text centred at 16 px and a close button. It closes
// itself after five seconds.
class ToastCard : public QFrame {
    Q_OBJECT
public:
    static constexpr int kAutoCloseMs = 5000;

    explicit ToastCard(const QString& text, QWidget* parent = nullptr);

    QString text() const;
    QToolButton* closeButton() const { return _close; }

signals:
    void closed();

private:
    void dismiss();

    QLabel* _text;
    QToolButton* _close;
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
