#include "framework/widgets/text_fields.h"

#include <QLabel>
#include <QVBoxLayout>

#include "framework/theme/app_theme.h"

namespace framework {

CaptionedTextField::CaptionedTextField(const QString& label, TextInputBox::Options options,
                                       QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    _caption = new QLabel(label, this);
    _caption->setProperty("kitRole", "hint");
    options.hint = label;
    _input = new TextInputBox(std::move(options), this);
    // The hint is grey at 14 points.
    _input->editor()->setStyleSheet(QStringLiteral("font-size: 14px;"));
    column->addWidget(_caption);
    column->addWidget(_input);
}

KeyboardType UnderlineTextField::keyboardFor(std::optional<KeyboardType> given,
                                             std::optional<int> maxLines) {
    const bool oneLine = maxLines && *maxLines == 1;
    if (!given) return oneLine ? KeyboardType::Text : KeyboardType::Multiline;
    if (*given == KeyboardType::Text && maxLines && *maxLines > 1) return KeyboardType::Multiline;
    return *given;
}

UnderlineTextField::UnderlineTextField(QString label, std::optional<int> maxLines,
                                       UnderlineTextFieldOptions o, QWidget* parent)
    : CaptionedTextField(label,
                         {.minLines = o.minLines,
                          .maxLines = maxLines.value_or(0),
                          .keyboardType = keyboardFor(o.keyboardType, maxLines),
                          .controller = o.controller,
                          .inputStyle = QStringLiteral("underline")},
                         parent) {
    const QColor fill = o.fillColor.isValid() ? o.fillColor : AppTheme::tokens().kit.white;
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, fill);
    setPalette(p);
    if (o.onChanged) connect(input(), &TextInputBox::textChanged, this, o.onChanged);
}

OutlineTextField::OutlineTextField(QString label, std::optional<int> maxLines,
                                   TextEditingController* controller, QWidget* parent)
    : CaptionedTextField(label,
                         {.minLines = 1,
                          .maxLines = maxLines.value_or(0),
                          .keyboardType = maxLines && *maxLines == 1 ? KeyboardType::Text
                                                                     : KeyboardType::Multiline,
                          .controller = controller,
                          .inputStyle = QStringLiteral("outlined")},
                         parent) {}

CollapsedTextField::CollapsedTextField(QString hint, TextEditingController* controller,
                                       QWidget* parent)
    : TextInputBox({.hint = std::move(hint),
                    .controller = controller,
                    .inputStyle = QStringLiteral("plain")},
                   parent) {
    editor()->setStyleSheet(QStringLiteral("font-size: 16px;"));
}

}  // namespace framework
