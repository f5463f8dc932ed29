#include "framework/widgets/form_text_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "framework/theme/app_theme.h"
#include "framework/widgets/decorated_box.h"

namespace framework {

FieldValidator FormTextField::validatorFor(const QString& label, int minLength, int maxLength,
                                           qint64 maxNum, bool require) {
    const QString wrong = QStringLiteral("请输入正确的") + label;
    QList<FieldValidator> range;
    if (minLength > 0) range.append(FormBuilderValidators::minLength(minLength, wrong));
    if (maxLength > 0) range.append(FormBuilderValidators::maxLength(maxLength, wrong));
    if (maxNum > 0) range.append(FormBuilderValidators::max(double(maxNum), wrong));
    FieldValidator checkRange = FormBuilderValidators::compose(range);
    FieldValidator requireText =
        require ? FormBuilderValidators::required(label + QStringLiteral("不能为空"))
                : FieldValidator{};
    return [requireText, checkRange](const QVariant& value) -> std::optional<QString> {
        if (requireText) {
            if (auto error = requireText(value)) return error;
        } else if (FormBuilderValidators::valueLength(value) == 0) {
            // An optional field may stay empty; its range applies to what is typed.
            return std::nullopt;
        }
        return checkRange(value);
    };
}

FormTextField::FormTextField(QString name, QString label, QVariant initialValue, int minLength,
                             int maxLength, FormTextFieldOptions o, QWidget* parent)
    : QWidget(parent) {
    const ThemeTokens& t = AppTheme::tokens();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    if (!label.isEmpty()) {
        auto* row = new QHBoxLayout();
        row->setSpacing(5);
        // A blank keeps unrequired labels aligned with required ones.
        _mark = new QLabel(o.require ? QStringLiteral("*") : QStringLiteral(" "), this);
        _mark->setStyleSheet(QStringLiteral("color: %1;").arg(t.kit.red.name()));
        _label = new QLabel(label, this);
        _label->setStyleSheet(
            QStringLiteral("color: %1; font-weight: 400;").arg(t.kit.black.name()));
        row->addWidget(_mark);
        row->addWidget(_label, 1);
        column->addLayout(row);
    }

    const int lines = qMax(o.maxLines, o.minLines);
    KeyboardType keyboard = o.keyboardType;
    if (keyboard == KeyboardType::Text && lines > 1) keyboard = KeyboardType::Multiline;
    // Long texts and single lines are limited by the validator only.
    const bool hardLimit = o.minLines >= 2 && maxLength > 0 && maxLength < 1000;
    _field = new FormBuilderTextField(name, {.minLines = o.minLines,
                                             .maxLines = lines,
                                             .keyboardType = keyboard,
                                             .hint = o.hint,
                                             .obscureText = o.obscureText,
                                             .enabled = o.enabled,
                                             .maxLength = hardLimit ? maxLength : 0,
                                             .inputFilters = o.inputFormatters,
                                             .controller = o.controller,
                                             .initialText = initialValue.toString(),
                                             .inputStyle = QStringLiteral("plain")});
    _field->setValidator(validatorFor(label, minLength, maxLength, o.maxNum, o.require));

    BoxDecoration box;
    box.fill = [] { return AppTheme::tokens().kit.fieldBackground; };
    box.radii = CornerRadii::all(10);
    box.padding = QMargins(15, 8, 5 + 8, 8);
    column->addWidget(new DecoratedBox(_field, std::move(box), 0, 0, this));
}

}  // namespace framework
