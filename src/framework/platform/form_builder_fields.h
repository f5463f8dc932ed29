#pragma once

#include <QList>

#include "framework/platform/form_builder.h"
#include "framework/platform/text_input_box.h"

class QButtonGroup;
class QComboBox;
class QRadioButton;

namespace framework {

// A form text field; its value is the text.
class FormBuilderTextField : public FormBuilderField {
    Q_OBJECT
public:
    FormBuilderTextField(QString name, TextInputBox::Options options, QWidget* parent = nullptr);

    QVariant value() const override;
    void setValue(const QVariant& value) override;
    TextInputBox* input() const { return _input; }

private:
    TextInputBox* _input;
};

struct FormBuilderFieldOption {
    QVariant value;
    QString label;
};

// A form radio group; its value is the chosen option's value, or none.
class FormBuilderRadioGroup : public FormBuilderField {
    Q_OBJECT
public:
    FormBuilderRadioGroup(QString name, QString label, QVariant initialValue,
                          QList<FormBuilderFieldOption> options, QWidget* parent = nullptr);

    QVariant value() const override;
    void setValue(const QVariant& value) override;
    QList<QRadioButton*> buttons() const { return _buttons; }
    QLabel* label() const { return _label; }

private:
    QList<FormBuilderFieldOption> _options;
    QButtonGroup* _group;
    QList<QRadioButton*> _buttons;
    QLabel* _label;
};

// A form drop-down whose items carry integer values; its value is the chosen item's value, or
// none while no item is chosen (an initial value that no item carries).
class FormBuilderDropdown : public FormBuilderField {
    Q_OBJECT
public:
    struct Item {
        qint64 value;
        QString label;
    };

    FormBuilderDropdown(QString name, QString label, QVariant initialValue, QList<Item> items,
                        QWidget* parent = nullptr);

    QVariant value() const override;
    void setValue(const QVariant& value) override;
    QComboBox* comboBox() const { return _combo; }

private:
    QList<Item> _items;
    QComboBox* _combo;
};

}  // namespace framework
