#pragma once

#include <QList>
#include <QVariant>

#include "framework/platform/form_builder_fields.h"

namespace framework {

// A required radio group of a form under `name`, with `label` above its options.
class FormRadioGroup : public FormBuilderRadioGroup {
    Q_OBJECT
public:
    FormRadioGroup(QString name, QString label, QVariant initialValue,
                   QList<FormBuilderFieldOption> options, QWidget* parent = nullptr);
};

// The form's "gender" choice: "男" (1) or "女" (2), required.
class FormGenderRadioGroup : public FormBuilderRadioGroup {
    Q_OBJECT
public:
    explicit FormGenderRadioGroup(QVariant initialValue, bool noBorder = false,
                                  QWidget* parent = nullptr);

    bool hasUnderline() const { return _underline; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool _underline;
};

}  // namespace framework
