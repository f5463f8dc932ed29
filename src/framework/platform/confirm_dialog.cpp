#include "framework/platform/confirm_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"

namespace framework {

ConfirmDialog::ConfirmDialog(QWidget* parent, Options options)
    : ModalLayerDialog(parent), _options(std::move(options)) {
    setModal(true);
    setWindowTitle(_options.title);
    setBoxRadius(12);
    const ThemeTokens& t = AppTheme::tokens();
    const QColor messageColor =
        _options.messageColor.isValid() ? _options.messageColor : t.dialogText;
    const QColor buttonText =
        _options.buttonTextColor.isValid() ? _options.buttonTextColor : t.kit.white;

    auto* layout = new QVBoxLayout(panel());
    layout->setContentsMargins(_options.spacing, _options.spacing, _options.spacing,
                               _options.spacing);
    layout->setSpacing(_options.spacing);
    // The box takes its texts' size and no other; as a window, a resizable one would get the
    // window manager's resize handle, a strip under the box, and a maximise button.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // A window not shown has nothing to draw a layer in: the question would wait unseen.
    if (parent && parent->window()->isVisible())
        setLayer(true);
    else
        this->layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Inside a layer the style sheet's dialog background is not painted: the box wears it.
    QPalette box = panel()->palette();
    box.setColor(QPalette::Window, t.dialogBackground);
    panel()->setPalette(box);

    auto* title = new QLabel(_options.title, panel());
    title->setProperty("kitRole", "dialogTitle");
    title->setAlignment(Qt::AlignCenter);
    if (_options.titleIcon.isEmpty()) {
        layout->addWidget(title);
    } else {
        const QColor iconColor =
            _options.titleIconColor.isValid() ? _options.titleIconColor : accentColor();
        _titleIcon = _options.titleIconTile
                         ? kitIconTile(_options.titleIcon, iconColor, 22, 40, 10, panel())
                         : kitIconLabel(_options.titleIcon, iconColor, 24, panel());
        _titleIcon->setObjectName(QStringLiteral("confirmTitleIcon"));
        auto* heading = new QHBoxLayout();
        heading->setSpacing(10);
        heading->addStretch(1);
        heading->addWidget(_titleIcon);
        heading->addWidget(title);
        heading->addStretch(1);
        layout->addLayout(heading);
    }

    _message = new QLabel(_options.message, panel());
    // Messages may quote outside text (addresses, server texts): never rich text.
    _message->setTextFormat(Qt::PlainText);
    _message->setWordWrap(true);
    _message->setAlignment(Qt::AlignCenter);
    QPalette palette = _message->palette();
    palette.setColor(QPalette::WindowText, messageColor);
    _message->setPalette(palette);
    _message->setStyleSheet(QStringLiteral("color: %1; font-size: %2px;")
                                .arg(messageColor.name(QColor::HexArgb))
                                .arg(t.bodyTextSize));
    layout->addWidget(_message);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(_options.spacing / 2);
    _cancel = new QPushButton(_options.cancelText, panel());
    _confirm = new QPushButton(_options.confirmText, panel());
    // The focused button wears the theme's focus ring: Enter and Space press that one.
    const auto buttonStyle = [&](const QColor& fill) {
        return QStringLiteral(
                   "QPushButton { background: %1; color: %2; border: 3px solid transparent; "
                   "border-radius: 8px; min-height: 40px; min-width: 96px; font-size: %3px; }"
                   "QPushButton:focus { border-color: %4; }")
            .arg(fill.name(), buttonText.name(), QString::number(t.bodyTextSize),
                 t.focusRing.name(QColor::HexArgb));
    };
    _cancel->setStyleSheet(buttonStyle(t.kit.grey));
    _confirm->setStyleSheet(buttonStyle(accentColor()));
    buttons->addWidget(_cancel);
    if (!_options.alternativeText.isEmpty()) {
        _alternative = new QPushButton(_options.alternativeText, panel());
        _alternative->setStyleSheet(buttonStyle(accentColor()));
        buttons->addWidget(_alternative);
        connect(_alternative, &QPushButton::clicked, this, [this] {
            _answered = true;
            done(alternativeResult);
        });
    }
    buttons->addWidget(_confirm);
    layout->addLayout(buttons);
    // Enter answers with the primary action, Esc dismisses; Tab still reaches every button. A red
    // question destroys something, a discarding one the user's work: there the keyboard starts on
    // the safe answer.
    QPushButton* first =
        _options.type == Type::Error || _options.startOnCancel ? _cancel : _confirm;
    first->setDefault(true);
    first->setFocus();

    connect(_confirm, &QPushButton::clicked, this, [this] {
        _answered = true;
        accept();
    });
    connect(_cancel, &QPushButton::clicked, this, [this] {
        _answered = true;
        reject();
    });
}

QColor ConfirmDialog::accentColor() const {
    const ThemeTokens& t = AppTheme::tokens();
    switch (_options.type) {
        case Type::Error:
            return t.kit.red;
        case Type::Warning:
            return t.kit.orange;
        case Type::Normal:
            break;
    }
    return t.primaryColor;
}

}  // namespace framework
