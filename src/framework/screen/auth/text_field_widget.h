#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

#include "framework/platform/input_filter.h"
#include "framework/platform/text_input_box.h"

class QLabel;

namespace framework {

class TextEditingController;

// The outlined one-line field of the login form: a leading icon, the input and an error text
// under it. The error shows only once the user has typed into the field or the form was
// submitted (revealError), so a fresh form opens without complaints. Input beyond `maxLength`
// characters is refused; no counter is shown. Submitting the field (Enter) calls `onSubmit`.
// The outline thickens in the theme's colour while the input has the focus.
class TextFieldWidget : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString icon;  // a kit icon name or a text glyph, drawn in black at 54 % opacity
        QString hint;
        std::optional<QString> errorText{};
        bool obscureText = false;
        KeyboardType keyboardType = KeyboardType::Text;
        TextEditingController* controller = nullptr;
        std::function<void(const QString&)> onSubmit{};
        std::function<void(const QString&)> onChanged{};
        int maxLength = 0;
        QList<InputFilter> inputFilters{};
    };

    explicit TextFieldWidget(Options options, QWidget* parent = nullptr);

    TextInputBox* input() const { return _input; }
    QLabel* iconLabel() const { return _icon; }
    QLabel* errorLabel() const { return _error; }
    void setErrorText(const std::optional<QString>& error);
    // Shows the error from now on, as after a submit.
    void revealError();
    // Hides the error again until the next edit or submit, as on a fresh form.
    void concealError();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showError();
    void styleFrame(bool focused);

    TextInputBox* _input;
    QWidget* _frame;
    QLabel* _icon;
    QLabel* _error;
    std::optional<QString> _errorText;
    bool _revealed = false;
};

}  // namespace framework
