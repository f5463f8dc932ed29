#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "framework/platform/text_input_box.h"

class QAbstractButton;

namespace framework {
class TextEditingController;
}

namespace chat {

// The text field of the input cards: white, grey outline, with an optional button over its
// top-right corner (the content then keeps 64 clear on the right). Without a keyboard type a
// field of one line is single-line text, any other multi-line text.
class CardTextInputField : public QWidget {
    Q_OBJECT
public:
    struct Options {
        framework::TextEditingController* controller = nullptr;  // owned by the caller
        QString hintText{};
        int minLines = 1;
        int maxLines = 1;
        std::optional<int> maxLength{};
        std::optional<framework::KeyboardType> keyboardType{};
        bool autofocus = false;
        std::function<void(const QString&)> onChanged{};
        QAbstractButton* suffix = nullptr;  // taken over
    };

    explicit CardTextInputField(Options options, QWidget* parent = nullptr);

    framework::TextInputBox* input() const { return _input; }
    QAbstractButton* suffix() const { return _suffix; }
    framework::KeyboardType keyboardType() const { return _input->keyboardType(); }
    // The content padding on the right: 64 with a suffix, else 16.
    int rightPadding() const { return _suffix ? 64 : 16; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    framework::TextInputBox* _input;
    QAbstractButton* _suffix;
    bool _autofocus;
    bool _focused = false;
};

}  // namespace chat
