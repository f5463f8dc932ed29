#pragma once

#include <QList>
#include <QVariant>
#include <QWidget>

#include "framework/platform/form_builder_fields.h"
#include "framework/platform/input_filter.h"
#include "framework/platform/text_input_box.h"

class QLabel;

namespace framework {

class TextEditingController;

struct FormTextFieldOptions {
    TextEditingController* controller = nullptr;  // wins over the initial value
    bool enabled = true;
    QString hint = QStringLiteral("请输入");
    QList<InputFilter> inputFormatters{};
    KeyboardType keyboardType = KeyboardType::Text;
    int maxLines = 1;
    qint64 maxNum = 0;  // largest accepted number; tested only when above 0
    int minLines = 1;
    bool obscureText = false;
    bool require = false;
};

// A labelled text field of a form, registered under its name, with the kit's validation: the
// label followed by "不能为空" when required and empty, "请输入正确的" and the label when the
// length or the number is out of range.
class FormTextField : public QWidget {
    Q_OBJECT
public:
    FormTextField(QString name, QString label, QVariant initialValue, int minLength, int maxLength,
                  FormTextFieldOptions options = {}, QWidget* parent = nullptr);

    FormBuilderTextField* field() const { return _field; }
    TextInputBox* input() const { return _field->input(); }
    // Null when the label is empty.
    QLabel* labelText() const { return _label; }
    QLabel* requiredMark() const { return _mark; }

    // The validator of a field with these settings.
    static FieldValidator validatorFor(const QString& label, int minLength, int maxLength,
                                       qint64 maxNum, bool require);

private:
    FormBuilderTextField* _field;
    QLabel* _label = nullptr;
    QLabel* _mark = nullptr;
};

}  // namespace framework
