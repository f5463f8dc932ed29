#include "framework/widgets/form_radio_groups.h"

#include <QLabel>
#include <QPainter>

#include "framework/theme/app_theme.h"
#include "framework/utils/validators/form_builder_validators.h"
#include "framework/widgets/decorated_box.h"

namespace framework {

FormRadioGroup::FormRadioGroup(QString name, QString label, QVariant initialValue,
                               QList<FormBuilderFieldOption> options, QWidget* parent)
    : FormBuilderRadioGroup(std::move(name), std::move(label), std::move(initialValue),
                            std::move(options), parent) {
    setValidator(FormBuilderValidators::required());
}

FormGenderRadioGroup::FormGenderRadioGroup(QVariant initialValue, bool noBorder, QWidget* parent)
    : FormBuilderRadioGroup(QStringLiteral("gender"), QStringLiteral("性别"),
                            std::move(initialValue),
                            {{1, QStringLiteral("男")}, {2, QStringLiteral("女")}}, parent),
      _underline(!noBorder) {
    setValidator(FormBuilderValidators::required());
    // The size of the text fields' labels beside it in a form.
    label()->setStyleSheet(QStringLiteral("color: %1; font-weight: 400; margin-left: 15px;")
                               .arg(AppTheme::tokens().kit.black.name()));
}

void FormGenderRadioGroup::paintEvent(QPaintEvent* event) {
    FormBuilderRadioGroup::paintEvent(event);
    if (!_underline) return;
    QPainter painter(this);
    painter.setPen(QPen(colorWithOpacity(AppTheme::tokens().kit.white, 0.2), 1));
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}

}  // namespace framework
