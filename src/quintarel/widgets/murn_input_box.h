#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace framework {
class AuthStore;
}

namespace quintarel {

// The greeting card through which a conversation with a Murn starts: "你好，" with the signed-in
// user's nickname ("医生" without one), "。" and the title in the main colour, a borderless
// text field of one to three lines and a row of the caller's actions beside a round send
// button. The send button, Enter without modifiers and the field's submit all run `onSend`,
// each only while no input method is composing; the box neither trims, tests nor clears the
// text: the caller owns what sending does. UI thread.
class MurnInputBox : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString title;
        QString hint;
        std::function<void()> onSend;
        // Shown at the left of the bottom row; the box takes them.
        QList<QWidget*> actions;
    };
    static constexpr int kMaxWidth = 800;

    MurnInputBox(Options options, std::shared_ptr<framework::AuthStore> auth,
                 QWidget* parent = nullptr);

    QPlainTextEdit* textField() const { return _field; }
    QToolButton* sendButton() const { return _send; }
    QString greeting() const;
    bool isComposing() const { return _composing; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _handleSend();
    void refreshGreeting();
    void fitField();

    Options _options;
    std::shared_ptr<framework::AuthStore> _auth;
    QLabel* _greeting;
    QPlainTextEdit* _field;
    QToolButton* _send;
    bool _composing = false;
};

}  // namespace quintarel
