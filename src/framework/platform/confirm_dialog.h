#pragma once

#include <QColor>
#include <QString>

#include "framework/platform/modal_layer_dialog.h"

class QLabel;
class QPushButton;

namespace framework {

// A modal question with a confirm and a cancel button, and a third one between them when
// `alternativeText` is given. Confirm ends it with Accepted, cancel with Rejected, the third
// button with `alternativeResult`; closing it any other way (Escape, a press beside its box, the
// window's close button) ends it with Rejected and leaves answered() false. With a parent whose
// window is shown it is a layer inside that window (ModalLayerDialog) whose box has the size of
// its texts and buttons; otherwise a window of that size that cannot be resized. The keyboard
// starts on confirm, the default button; on a red (Error) question, which destroys something, and
// on a question whose confirm discards the user's work (`startOnCancel`), on cancel.
class ConfirmDialog : public ModalLayerDialog {
    Q_OBJECT
public:
    enum class Type { Normal, Warning, Error };
    static constexpr int alternativeResult = 2;

    struct Options {
        QString title{};
        QString message{};
        QString confirmText{};
        QString cancelText{};
        QString alternativeText{};  // empty: no third button
        Type type = Type::Normal;
        QColor messageColor{};     // invalid: the theme's text colour
        QColor buttonTextColor{};  // invalid: white
        // A kit icon beside the title (empty: none), in `titleIconColor` (invalid: the accent
        // colour), on a tinted rounded tile when `titleIconTile`.
        QString titleIcon{};
        QColor titleIconColor{};
        bool titleIconTile = false;
        int spacing = 24;
        // Confirm throws away what the user typed: the keyboard starts on cancel, which keeps it.
        bool startOnCancel = false;
    };

    ConfirmDialog(QWidget* parent, Options options);

    bool answered() const { return _answered; }
    QColor accentColor() const;
    QLabel* messageLabel() const { return _message; }
    // Null without `titleIcon`.
    QLabel* titleIconLabel() const { return _titleIcon; }
    QPushButton* confirmButton() const { return _confirm; }
    QPushButton* cancelButton() const { return _cancel; }
    // Null without `alternativeText`.
    QPushButton* alternativeButton() const { return _alternative; }

protected:
    void pressedOutside() override { reject(); }

private:
    Options _options;
    bool _answered = false;
    QLabel* _message;
    QLabel* _titleIcon = nullptr;
    QPushButton* _confirm;
    QPushButton* _cancel;
    QPushButton* _alternative = nullptr;
};

}  // namespace framework
