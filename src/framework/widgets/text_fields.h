#pragma once

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

#include "framework/platform/text_input_box.h"

class QLabel;

namespace framework {

class TextEditingController;

// A caption over a text input; the caption is also the input's hint.
class CaptionedTextField : public QWidget {
    Q_OBJECT
public:
    TextInputBox* input() const { return _input; }
    QLabel* caption() const { return _caption; }

protected:
    CaptionedTextField(const QString& label, TextInputBox::Options options, QWidget* parent);

private:
    QLabel* _caption;
    TextInputBox* _input;
};

struct UnderlineTextFieldOptions {
    TextEditingController* controller = nullptr;
    QColor fillColor{};  // invalid: white
    std::optional<KeyboardType> keyboardType{};
    int minLines = 1;
    std::function<void(const QString&)> onChanged{};
};

// A filled field with an underline that takes the main colour while focused. No maximum lines
// means no limit.
class UnderlineTextField : public CaptionedTextField {
    Q_OBJECT
public:
    UnderlineTextField(QString label, std::optional<int> maxLines,
                       UnderlineTextFieldOptions options = {}, QWidget* parent = nullptr);

    // The keyboard kind the field uses for these settings.
    static KeyboardType keyboardFor(std::optional<KeyboardType> given, std::optional<int> maxLines);
};

// An outlined field whose outline takes the main colour while focused.
class OutlineTextField : public CaptionedTextField {
    Q_OBJECT
public:
    OutlineTextField(QString label, std::optional<int> maxLines, TextEditingController* controller,
                     QWidget* parent = nullptr);
};

// A one-line field collapsed to its text: no border, fill or padding.
class CollapsedTextField : public TextInputBox {
    Q_OBJECT
public:
    CollapsedTextField(QString hint, TextEditingController* controller, QWidget* parent = nullptr);
};

}  // namespace framework
