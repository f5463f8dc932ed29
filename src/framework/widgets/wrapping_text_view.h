#pragma once

#include <QString>
#include <QTextDocument>
#include <QTextEdit>

namespace framework {

// Read-only plain text that wraps at word boundaries and, where a run has none, anywhere, so a
// long run without spaces stays inside the view's width. It has no frame, no scroll bars and no
// background of its own, and is as high as its text at its width (height for width), so a layout
// grows it with its text. A click gives it the focus (it is no Tab stop); the text selects by
// mouse and keyboard, and copying gives the text as set. Wheel turns go to the widget below.
// UI thread.
class WrappingTextView : public QTextEdit {
    Q_OBJECT
public:
    explicit WrappingTextView(const QString& text = {}, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return _text; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void remeasure();

    QString _text;
    // The text laid out at the widths asked for, apart from the view's own document.
    mutable QTextDocument _measure;
    mutable int _measuredWidth = -1;
    mutable int _measuredHeight = 0;
};

}  // namespace framework
