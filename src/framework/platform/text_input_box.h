#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "framework/platform/input_filter.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace framework {

class TextEditingController;

// Which kind of text an input expects. The multi-line kind lets Enter start a new line.
enum class KeyboardType { Text, Multiline, Number, NumberSigned, NumberDecimal, Phone, Email };

// One text input: a line edit for a single line, a plain-text edit for several, which grows with
// its text from its minimum lines to its maximum. Takes the typed
// text through its filters, optionally caps its length with a counter below it, and keeps a
// controller (when given) in step with its text.
class TextInputBox : public QWidget {
    Q_OBJECT
public:
    struct Options {
        int minLines = 1;
        int maxLines = 1;  // 0: no limit
        KeyboardType keyboardType = KeyboardType::Text;
        QString hint{};
        bool obscureText = false;
        bool enabled = true;
        int maxLength = 0;  // hard limit with a counter; 0: none
        QList<InputFilter> inputFilters{};
        TextEditingController* controller = nullptr;
        QString initialText{};  // used when no controller is given
        QString inputStyle{};   // value of the "kitInput" style property
    };

    TextInputBox(Options options, QWidget* parent = nullptr);

    QString text() const;
    // Takes `text` as if typed (through the filters) and shows what it kept.
    void setText(const QString& text);

    bool isMultiline() const { return _plain != nullptr; }
    int visibleLines() const { return _lines; }
    int maxLength() const { return _options.maxLength; }
    KeyboardType keyboardType() const { return _options.keyboardType; }
    QLabel* counter() const { return _counter; }
    QLineEdit* lineEdit() const { return _line; }
    QPlainTextEdit* plainTextEdit() const { return _plain; }
    QWidget* editor() const;

signals:
    void textChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Sizes the multi-line editor to show its text's wrapped lines, at least the minimum and at
    // most the maximum (it scrolls beyond), inside its frame, padding and border.
    void fitLines();
    void takeTyped(const QString& typed);
    void showText(const QString& text);
    void updateCounter();

    Options _options;
    QString _text{};
    int _lines = 1;
    bool _applying = false;
    QLineEdit* _line = nullptr;
    QPlainTextEdit* _plain = nullptr;
    QLabel* _counter = nullptr;
    QPointer<TextEditingController> _controller;
};

}  // namespace framework
