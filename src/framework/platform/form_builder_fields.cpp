#include "framework/platform/form_builder_fields.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace framework {

FormBuilderTextField::FormBuilderTextField(QString name, TextInputBox::Options options,
                                           QWidget* parent)
    : FormBuilderField(std::move(name), options.initialText, parent),
      _input(new TextInputBox(std::move(options), this)) {
    body()->addWidget(_input);
    connect(_input, &TextInputBox::textChanged, this, [this](const QString& text) {
        clearError();
        Q_EMIT changed(text);
    });
}

QVariant FormBuilderTextField::value() const { return _input->text(); }

void FormBuilderTextField::setValue(const QVariant& value) { _input->setText(value.toString()); }

FormBuilderRadioGroup::FormBuilderRadioGroup(QString name, QString label, QVariant initialValue,
                                             QList<FormBuilderFieldOption> options, QWidget* parent)
    : FormBuilderField(std::move(name), initialValue, parent),
      _options(std::move(options)),
      _group(new QButtonGroup(this)),
      _label(new QLabel(std::move(label), this)) {
    body()->addWidget(_label);
    auto* row = new QHBoxLayout();
    for (qsizetype i = 0; i < _options.size(); ++i) {
        auto* button = new QRadioButton(_options[i].label, this);
        _group->addButton(button, int(i));
        _buttons.append(button);
        row->addWidget(button);
    }
    row->addStretch();
    body()->addLayout(row);
    setValue(initialValue);
    connect(_group, &QButtonGroup::idClicked, this, [this](int) {
        clearError();
        Q_EMIT changed(value());
    });
}

QVariant FormBuilderRadioGroup::value() const {
    const int id = _group->checkedId();
    if (id < 0) return {};
    return _options[id].value;
}

void FormBuilderRadioGroup::setValue(const QVariant& value) {
    for (qsizetype i = 0; i < _options.size(); ++i) {
        if (value.isValid() && _options[i].value == value) {
            _buttons[i]->setChecked(true);
            return;
        }
    }
    _group->setExclusive(false);
    for (QRadioButton* button : _buttons) button->setChecked(false);
    _group->setExclusive(true);
}

FormBuilderDropdown::FormBuilderDropdown(QString name, QString label, QVariant initialValue,
                                         QList<Item> items, QWidget* parent)
    : FormBuilderField(std::move(name), initialValue, parent),
      _items(std::move(items)),
      _combo(new QComboBox(this)) {
    body()->addWidget(new QLabel(std::move(label), this));
    for (const Item& item : _items) _combo->addItem(item.label, item.value);
    body()->addWidget(_combo);
    setValue(initialValue);
    connect(_combo, &QComboBox::activated, this, [this](int) {
        clearError();
        Q_EMIT changed(value());
    });
}

QVariant FormBuilderDropdown::value() const {
    const int index = _combo->currentIndex();
    if (index < 0) return {};
    return _items[index].value;
}

void FormBuilderDropdown::setValue(const QVariant& value) {
    bool ok = false;
    const qint64 wanted = value.toLongLong(&ok);
    for (qsizetype i = 0; ok && i < _items.size(); ++i) {
        if (_items[i].value == wanted) {
            _combo->setCurrentIndex(int(i));
            return;
        }
    }
    _combo->setCurrentIndex(-1);
}

}  // namespace framework
