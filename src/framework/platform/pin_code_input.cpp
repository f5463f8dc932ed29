#include "framework/platform/pin_code_input.h"

#include <QKeyEvent>
#include <QPainter>

#include "framework/platform/text_editing_controller.h"
#include "framework/theme/app_theme.h"

namespace framework {

namespace {

// A character for the boxes, not a chord such as Ctrl+C that a shortcut may want.
bool isTyped(const QKeyEvent& key) {
    const QString typed = key.text();
    return !typed.isEmpty() && typed.at(0).isPrint() &&
           !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

PinCodeInput::PinCodeInput(Style style, TextEditingController* controller, QWidget* parent)
    : QWidget(parent), _style(std::move(style)), _controller(controller) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setFixedSize(sizeHint());
    if (_controller) {
        setText(_controller->text());
        connect(_controller, &TextEditingController::textChanged, this, &PinCodeInput::setText);
    }
}

QSize PinCodeInput::sizeHint() const {
    return {_style.length * _style.cellSize + (_style.length - 1) * _style.gap, _style.cellSize};
}

QRect PinCodeInput::cellRect(int index) const {
    return {index * (_style.cellSize + _style.gap), 0, _style.cellSize, _style.cellSize};
}

int PinCodeInput::cursorCell() const {
    return _text.size() < _style.length ? int(_text.size()) : -1;
}

void PinCodeInput::setText(const QString& text) {
    QString kept;
    for (QChar c : text) {
        if (kept.size() >= _style.length) break;
        if (_style.digitsOnly && !c.isDigit()) continue;
        kept += c;
    }
    if (kept == _text) return;
    _text = kept;
    if (_controller) _controller->setText(_text);
    update();
    Q_EMIT changed(_text);
    if (_text.size() == _style.length) Q_EMIT completed(_text);
}

void PinCodeInput::setError(bool error) {
    _error = error;
    update();
}

bool PinCodeInput::event(QEvent* event) {
    // The keys the boxes type with are theirs, as in a text field: a window's shortcut on
    // Backspace (the router's back) or on a character would take them first. Esc still leaves.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Backspace || isTyped(*key)) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void PinCodeInput::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Backspace) {
        setText(_text.left(_text.size() - 1));
        return;
    }
    const QString typed = event->text();
    if (!typed.isEmpty() && typed.at(0).isPrint()) {
        setText(_text + typed);
        return;
    }
    QWidget::keyPressEvent(event);
}

void PinCodeInput::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void PinCodeInput::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void PinCodeInput::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void PinCodeInput::paintEvent(QPaintEvent*) {
    const ThemeTokens& t = AppTheme::tokens();
    const QColor border = _style.border.isValid() ? _style.border : t.primaryColor;
    const QColor errorBorder = _style.errorBorder.isValid() ? _style.errorBorder : t.kit.red;
    const QColor textColor = _style.text.isValid() ? _style.text : t.textColor;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(_style.textSize);
    painter.setFont(font);
    const int cursor = hasFocus() ? cursorCell() : -1;
    for (int i = 0; i < _style.length; ++i) {
        const QRectF cell = QRectF(cellRect(i)).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(_error ? errorBorder : border, 1));
        painter.setBrush(Qt::NoBrush);
        const int radius = i == cursor ? _style.focusedRadius : _style.radius;
        painter.drawRoundedRect(cell, radius, radius);
        if (i < _text.size()) {
            painter.setPen(textColor);
            painter.drawText(cell, Qt::AlignCenter, _text.mid(i, 1));
        } else if (i == cursor) {
            const QSize c = _style.cursorSize;
            painter.fillRect(QRectF(cell.center().x() - c.width() / 2.0,
                                    cell.bottom() - cell.height() * 0.25, c.width(), c.height()),
                             border);
        }
    }
}

}  // namespace framework
