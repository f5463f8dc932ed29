#include "chat/widgets/card/sub_widgets/card_text_input_field.h"

#include <QAbstractButton>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace chat {

CardTextInputField::CardTextInputField(Options options, QWidget* parent)
    : QWidget(parent), _suffix(options.suffix), _autofocus(options.autofocus) {
    framework::TextInputBox::Options box;
    box.minLines = options.minLines;
    box.maxLines = options.maxLines;
    box.keyboardType = options.keyboardType.value_or(
        options.maxLines == 1 ? framework::KeyboardType::Text : framework::KeyboardType::Multiline);
    box.hint = options.hintText;
    box.maxLength = options.maxLength.value_or(0);
    box.controller = options.controller;
    _input = new framework::TextInputBox(box, this);
    const int right = _suffix ? 64 : 16;
    _input->editor()->setStyleSheet(
        QStringLiteral("background: white; border: 1px solid rgba(0, 0, 0, 31); "
                       "border-radius: 8px; padding: 16px %1px 16px 16px; font-size: 15px;")
            .arg(right));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_input);
    if (options.onChanged) {
        connect(_input, &framework::TextInputBox::textChanged, this,
                [callback = options.onChanged](const QString& text) { callback(text); });
    }
    if (_suffix) {
        _suffix->setParent(this);
        _suffix->raise();
    }
}

void CardTextInputField::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (_suffix) {
        const QSize s = _suffix->sizeHint();
        _suffix->setGeometry(width() - s.width() - 8, 8, s.width(), s.height());
    }
}

void CardTextInputField::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (_autofocus && !_focused) {
        _focused = true;
        _input->editor()->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace chat
