#pragma once

#include <QColor>
#include <QWidget>

namespace framework {

class TextEditingController;

// A row of one-character cells for a verification code. Typing fills the next empty cell,
// Backspace clears the last one; the first empty cell shows a cursor while the input has focus.
class PinCodeInput : public QWidget {
    Q_OBJECT
public:
    struct Style {
        int length = 6;
        int cellSize = 56;
        int gap = 8;
        int textSize = 22;
        int radius = 19;
        int focusedRadius = 8;
        QColor border{};       // invalid: the theme's primary colour
        QColor errorBorder{};  // invalid: the theme's red
        QColor text{};         // invalid: the theme's text colour
        QSize cursorSize{22, 1};
        bool digitsOnly = true;
    };

    explicit PinCodeInput(Style style, TextEditingController* controller = nullptr,
                          QWidget* parent = nullptr);

    QString text() const { return _text; }
    void setText(const QString& text);
    void clear() { setText({}); }
    void setError(bool error);
    bool hasError() const { return _error; }
    // The cell the cursor is drawn in while focused: the first empty one, or -1 when full.
    int cursorCell() const;
    QRect cellRect(int index) const;

    QSize sizeHint() const override;

signals:
    void changed(const QString& text);
    void completed(const QString& text);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    Style _style;
    QString _text{};
    bool _error = false;
    TextEditingController* _controller;
};

}  // namespace framework
