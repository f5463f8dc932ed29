#include "framework/platform/form_builder.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "framework/theme/app_theme.h"

namespace framework {

FormBuilder::FormBuilder(QWidget* parent) : QWidget(parent) {}

FormBuilder::~FormBuilder() {
    // The fields die with the form's children, after this object's members.
    for (FormBuilderField* field : findChildren<FormBuilderField*>()) field->_form = nullptr;
    _fields.clear();
}

FormBuilder* FormBuilder::of(QWidget* widget) {
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* form = qobject_cast<FormBuilder*>(w)) return form;
    }
    return nullptr;
}

void FormBuilder::collect() const {
    for (FormBuilderField* field : findChildren<FormBuilderField*>()) {
        if (!_fields.contains(field->name())) _fields.insert(field->name(), field);
    }
}

FormBuilderField* FormBuilder::field(const QString& name) const {
    collect();
    return _fields.value(name);
}

QStringList FormBuilder::fieldNames() const {
    collect();
    return _fields.keys();
}

bool FormBuilder::validate() {
    collect();
    bool valid = true;
    for (const auto& field : _fields) {
        if (field && !field->validate()) valid = false;
    }
    return valid;
}

void FormBuilder::save() {
    const QVariantMap current = instantValue();
    for (auto it = current.begin(); it != current.end(); ++it) _saved.insert(it.key(), it.value());
}

bool FormBuilder::saveAndValidate() {
    save();
    return validate();
}

void FormBuilder::reset() {
    collect();
    for (const auto& field : _fields) {
        if (field) field->reset();
    }
    _saved.clear();
}

void FormBuilder::setValue(const QString& name, const QVariant& value) {
    _saved.insert(name, value);
    if (FormBuilderField* shown = field(name)) shown->setValue(value);
}

QVariantMap FormBuilder::instantValue() const {
    collect();
    QVariantMap values;
    for (auto it = _fields.begin(); it != _fields.end(); ++it) {
        if (it.value()) values.insert(it.key(), it.value()->value());
    }
    return values;
}

QVariantMap FormBuilder::initialValue() const {
    collect();
    QVariantMap values;
    for (auto it = _fields.begin(); it != _fields.end(); ++it) {
        if (it.value()) values.insert(it.key(), it.value()->initialValue());
    }
    return values;
}

void FormBuilder::registerField(FormBuilderField* field) { _fields.insert(field->name(), field); }

void FormBuilder::unregisterField(FormBuilderField* field) {
    auto it = _fields.find(field->name());
    if (it != _fields.end() && it.value() == field) _fields.erase(it);
}

FormBuilderField::FormBuilderField(QString name, QVariant initialValue, QWidget* parent)
    : QWidget(parent), _name(std::move(name)), _initialValue(std::move(initialValue)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    _body = new QVBoxLayout();
    _body->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(_body);
    _errorLabel = new QLabel(this);
    _errorLabel->setObjectName(QStringLiteral("fieldError"));
    _errorLabel->setStyleSheet(
        QStringLiteral("color: %1; font-size: 12px;").arg(AppTheme::tokens().scheme.error.name()));
    _errorLabel->hide();
    outer->addWidget(_errorLabel);
    attach();
}

FormBuilderField::~FormBuilderField() {
    if (_form) _form->unregisterField(this);
}

bool FormBuilderField::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) attach();
    return QWidget::event(event);
}

void FormBuilderField::attach() {
    FormBuilder* form = FormBuilder::of(this);
    if (form == _form) return;
    if (_form) _form->unregisterField(this);
    _form = form;
    if (_form) _form->registerField(this);
}

std::optional<QString> FormBuilderField::check() const {
    if (!_validator) return std::nullopt;
    return _validator(value());
}

bool FormBuilderField::validate() {
    _error = check();
    _errorLabel->setText(_error.value_or(QString()));
    _errorLabel->setVisible(_error.has_value());
    return !_error;
}

void FormBuilderField::clearError() {
    _error.reset();
    _errorLabel->hide();
}

void FormBuilderField::reset() {
    setValue(_initialValue);
    clearError();
}

}  // namespace framework
