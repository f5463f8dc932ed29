#include "velmora/widgets/input/smart_input_field.h"

#include <QAbstractTextDocumentLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

constexpr int kFieldMaxLines = 5;

// The laid-out lines of the text, wrapped lines included.
int fieldVisualLines(const QTextDocument& document) {
    int lines = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    return lines;
}

}  // namespace

SmartInputField::SmartInputField(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("smartInputField"));
    setPlaceholderText(QStringLiteral("输入消息与 AI 对话..."));
    setFrameShape(QFrame::NoFrame);
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QPlainTextEdit::textChanged, this, &SmartInputField::fitHeight);
    fitHeight();
}

void SmartInputField::setTextAndCaret(const QString& text, int caret) {
    setPlainText(text);
    QTextCursor cursor = textCursor();
    cursor.setPosition(std::clamp(caret, 0, int(text.size())));
    setTextCursor(cursor);
}

QSize SmartInputField::sizeHint() const {
    const int lines = std::clamp(fieldVisualLines(*document()), 1, kFieldMaxLines);
    const QMargins m = contentsMargins() + viewportMargins();
    const int height = lines * fontMetrics().lineSpacing() +
                       2 * int(std::ceil(document()->documentMargin())) + m.top() + m.bottom() + 2;
    return {QPlainTextEdit::sizeHint().width(), height};
}

void SmartInputField::fitHeight() {
    // Up to five lines the field grows; beyond, it scrolls.
    setVerticalScrollBarPolicy(fieldVisualLines(*document()) > kFieldMaxLines
                                   ? Qt::ScrollBarAsNeeded
                                   : Qt::ScrollBarAlwaysOff);
    const int height = sizeHint().height();
    if (height != this->height()) {
        setFixedHeight(height);
        updateGeometry();
    }
}

void SmartInputField::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !_composing) {
        if (event->modifiers() & Qt::ShiftModifier) {
            insertPlainText(QStringLiteral("\n"));
        } else {
            Q_EMIT enterPressed();
        }
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void SmartInputField::inputMethodEvent(QInputMethodEvent* event) {
    _composing = !event->preeditString().isEmpty();
    QPlainTextEdit::inputMethodEvent(event);
}

void SmartInputField::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    // Wrapping follows the width, and the lines with it.
    fitHeight();
}

}  // namespace velmora
