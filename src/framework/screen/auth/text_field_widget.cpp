#include "framework/screen/auth/text_field_widget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"

namespace framework {

TextFieldWidget::TextFieldWidget(Options options, QWidget* parent) : QWidget(parent) {
    const ThemeTokens& t = AppTheme::tokens();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    _frame = new QWidget(this);
    QWidget* frame = _frame;
    frame->setObjectName(QStringLiteral("textFieldFrame"));
    styleFrame(false);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(12, 4, 8, 4);
    row->setSpacing(8);
    QColor iconColor = t.kit.black;
    iconColor.setAlphaF(0.54);
    _icon = new QLabel(frame);
    if (isKitIconName(options.icon)) {
        _icon->setPixmap(kitIconPixmap(options.icon, iconColor, 20, devicePixelRatioF()));
    } else {
        _icon->setText(options.icon);
    }
    _icon->setStyleSheet(QStringLiteral("color: %1; font-size: 18px; border: none;")
                             .arg(iconColor.name(QColor::HexArgb)));
    row->addWidget(_icon);

    QList<InputFilter> filters = options.inputFilters;
    if (options.maxLength > 0) filters.append(InputFilters::lengthLimit(options.maxLength));
    _input = new TextInputBox({.keyboardType = options.keyboardType,
                               .hint = options.hint,
                               .obscureText = options.obscureText,
                               .inputFilters = filters,
                               .controller = options.controller,
                               .inputStyle = QStringLiteral("plain")},
                              frame);
    _input->lineEdit()->setStyleSheet(
        QStringLiteral("font-size: 16px; border: none; "
                       "background: transparent; min-height: 36px;"));
    row->addWidget(_input, 1);
    column->addWidget(frame);

    _error = new QLabel(this);
    _error->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(t.scheme.error.name()));
    column->addWidget(_error);
    setErrorText(options.errorText);
    _input->lineEdit()->installEventFilter(this);
    connect(_input->lineEdit(), &QLineEdit::textEdited, this, &TextFieldWidget::revealError);

    if (options.onChanged) connect(_input, &TextInputBox::textChanged, this, options.onChanged);
    if (options.onSubmit) {
        connect(_input->lineEdit(), &QLineEdit::returnPressed, this,
                [this, submit = options.onSubmit] { submit(_input->text()); });
    }
}

void TextFieldWidget::setErrorText(const std::optional<QString>& error) {
    _errorText = error;
    showError();
}

void TextFieldWidget::revealError() {
    _revealed = true;
    showError();
}

void TextFieldWidget::concealError() {
    _revealed = false;
    showError();
}

void TextFieldWidget::showError() {
    _error->setText(_errorText.value_or(QString()));
    _error->setVisible(_revealed && _errorText.has_value());
}

bool TextFieldWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        styleFrame(event->type() == QEvent::FocusIn);
    }
    return QWidget::eventFilter(watched, event);
}

void TextFieldWidget::styleFrame(bool focused) {
    const ThemeTokens& t = AppTheme::tokens();
    _frame->setStyleSheet(
        QStringLiteral("#textFieldFrame { border: %1px solid %2; border-radius: 8px; "
                       "background: %3; }")
            .arg(focused ? 2 : 1)
            .arg((focused ? t.focusRing : t.kit.grey300).name(), t.scheme.surface.name()));
}

}  // namespace framework
