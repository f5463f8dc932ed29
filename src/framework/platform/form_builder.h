#pragma once

#include <QMap>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <optional>

#include "framework/utils/validators/form_builder_validators.h"

class QLabel;
class QVBoxLayout;

namespace framework {

class FormBuilderField;

// A form whose named fields register themselves when they are placed inside it. It validates
// them all and keeps their values by name: a saved value outlives its field, so a field that is
// no longer shown keeps its last value.
class FormBuilder : public QWidget {
    Q_OBJECT
public:
    explicit FormBuilder(QWidget* parent = nullptr);
    ~FormBuilder() override;

    // The nearest form among the widget's ancestors.
    static FormBuilder* of(QWidget* widget);

    FormBuilderField* field(const QString& name) const;
    QStringList fieldNames() const;

    // Validates every field (each shows its own error); true when all pass.
    bool validate();
    // Writes the current values of the fields on screen over the kept ones in value().
    void save();
    bool saveAndValidate();
    // Resets every field to its initial value and forgets every kept value.
    void reset();
    // Keeps `value` under `name` and shows it in the field of that name, if one is on screen.
    void setValue(const QString& name, const QVariant& value);

    QVariantMap value() const { return _saved; }
    QVariantMap instantValue() const;
    QVariantMap initialValue() const;

    void registerField(FormBuilderField* field);
    void unregisterField(FormBuilderField* field);

private:
    // Fields nested in wrappers that were placed in the form later than the field was made.
    void collect() const;

    mutable QMap<QString, QPointer<FormBuilderField>> _fields;
    QVariantMap _saved;
};

// A named input of a form with its initial value and its validator; it shows the validator's
// error under itself.
class FormBuilderField : public QWidget {
    Q_OBJECT
public:
    FormBuilderField(QString name, QVariant initialValue, QWidget* parent = nullptr);
    ~FormBuilderField() override;

    QString name() const { return _name; }
    QVariant initialValue() const { return _initialValue; }
    virtual QVariant value() const = 0;
    virtual void setValue(const QVariant& value) = 0;

    void setValidator(FieldValidator validator) { _validator = std::move(validator); }
    // The validator's verdict on the current value, without showing it.
    std::optional<QString> check() const;
    // Checks and shows the error; true when valid.
    bool validate();
    std::optional<QString> errorText() const { return _error; }
    void reset();

signals:
    void changed(const QVariant& value);

protected:
    bool event(QEvent* event) override;
    QVBoxLayout* body() const { return _body; }
    void clearError();

private:
    friend class FormBuilder;
    void attach();

    QString _name;
    QVariant _initialValue;
    FieldValidator _validator;
    std::optional<QString> _error;
    QPointer<FormBuilder> _form;
    QVBoxLayout* _body;
    QLabel* _errorLabel;
};

}  // namespace framework
