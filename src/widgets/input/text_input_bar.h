#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QTextEdit;

namespace framework {
class TextEditingController;
}

namespace widgets {

class CircleButton;

// The typed form of a chat composer: a rounded white bar with a multi-line field that grows up
// to a height set by the window's height, an optional switch-to-voice button and a round main
// button (send when the trimmed text is not empty, `onAdd` otherwise). Enter sends, Shift+Enter
// inserts a line break. The bar owns no state: the text, selection and composing range live in
// the owner's controller, focus is the field's own (field()), and the owner clears the text
// after a send. Nothing is sent while an input-method composition is in progress. UI thread.
class TextInputBar : public QWidget {
    Q_OBJECT
public:
    struct Options {
        framework::TextEditingController* controller = nullptr;
        QString hintText;
        // Sends the current text; the bar does not clear it.
        std::function<QCoro::Task<>()> onSend;
        std::function<void()> onSwitchToVoice;
        // Every press inside the field; it does not stop the field from taking the press.
        std::function<void()> onPointerDown;
        // A press outside the bar while the field has the focus.
        std::function<void()> onTapOutside;
        // The main button's action while the text is blank; nothing when absent.
        std::function<void()> onAdd;
        bool sendOnEnter = true;
        int minHeight = 54;
        double maxHeightFactor = 0.22;
        int maxHeightMin = 96;
        int maxHeightMax = 180;
        int minLines = 1;
        bool supportsVoice = false;
    };

    explicit TextInputBar(Options options, QWidget* parent = nullptr);
    ~TextInputBar() override;

    QTextEdit* field() const { return _field; }
    CircleButton* mainButton() const { return _mainButton; }
    // Null when voice input is not supported.
    CircleButton* voiceButton() const { return _voiceButton; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _buildTextField();
    int _fieldMaxHeight() const;
    void _updateFieldHeight();
    QCoro::Task<> _handleSend();
    void _insertNewline();
    void _refreshButtons();
    void _pushFieldToController();
    void _pullControllerToField();

    Options _options;
    QPointer<framework::TextEditingController> _controller;
    QTextEdit* _field = nullptr;
    CircleButton* _voiceButton = nullptr;
    CircleButton* _mainButton = nullptr;
    bool _syncing = false;
    const QEvent* _lastPress = nullptr;
    quint64 _lastPressTime = 0;
    bool _focusTakenByPress = false;
};

}  // namespace widgets
