#pragma once

#include <QPlainTextEdit>

namespace velmora {

// The composer's text field: one to five lines tall, then it scrolls. Enter (the main key or
// the keypad's) without Shift emits enterPressed and inserts nothing;
// with Shift it inserts a line break. An Enter while an input method composes belongs to the
// input method. UI thread.
class SmartInputField : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit SmartInputField(QWidget* parent = nullptr);

    int caret() const { return textCursor().position(); }
    // Replaces the text and puts the caret at `caret`.
    void setTextAndCaret(const QString& text, int caret);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitHeight();

    bool _composing = false;
};

}  // namespace velmora
