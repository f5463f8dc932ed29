#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "models/messages/question_messages.h"

class QLabel;

namespace framework {
class DocumentScanner;
class FilePicker;
class TextEditingController;
}  // namespace framework

namespace chat {

class CardTextInputField;
class ChatMgr;
class DocumentScanFlow;

// The input card (402): a typed answer checked against the node's input kind and sent as
// "text_input", and/or an image picked or scanned, turned, compressed and uploaded in pieces
// closed by "upload_stop". The typed text is kept in the chat manager's answer cache for the
// node, except a password (input kind 7), which is masked, never cached or logged and cleared
// when the card goes. A card without options shows "继续". UI thread.
class TextInputCard : public QWidget {
    Q_OBJECT
public:
    using Callback =
        std::function<void(const QString& type, const QString& text, const QString& value)>;
    struct Deps {
        std::shared_ptr<ChatMgr> chatMgr;
        std::shared_ptr<framework::DocumentScanner> scanner;
        std::shared_ptr<framework::FilePicker> picker;
    };

    TextInputCard(models::CardInputMessage message, Callback callback, Deps deps,
                  QWidget* parent = nullptr);
    ~TextInputCard() override;

    // The single option's action, "继续" without options.
    void submit();
    // A button of several options: checks the text and sends it.
    void pressOption();
    void pickImage();
    void scanImage();
    void rotate();
    void back();

    QString text() const;
    int rotation() const { return _rotation; }
    int inputKind() const { return _inputKind; }
    QString imageFile() const { return _imageFile; }
    bool isBusy() const { return _busy; }
    CardTextInputField* field() const { return _field; }
    DocumentScanFlow* scanFlow() const { return _scan; }
    // The field's line range.
    static std::pair<int, int> lineRange(std::optional<qint64> maxLines);

Q_SIGNALS:
    // The submit step ended (sent or refused).
    void submitted();

private:
    bool isPassword() const;
    // Sets the field's text as the card's own: not cached.
    void setText(const QString& text);
    void queryLocalCache();
    void setImage(const QString& path);
    void refreshPreview();
    void setBusy(bool busy);
    void sendText();

    models::CardInputMessage _message;
    Callback _callback;
    Deps _deps;
    int _inputKind = 1;
    QString _mediaType = QStringLiteral("image/jpeg");
    QString _imageBase64;
    bool _busy = false;
    bool _settingText = false;
    int _rotation = 0;
    QString _imageFile;
    framework::TextEditingController* _text = nullptr;
    CardTextInputField* _field = nullptr;
    DocumentScanFlow* _scan = nullptr;
    QLabel* _preview = nullptr;
    QLabel* _placeholder = nullptr;
    QWidget* _imageTools = nullptr;
    QWidget* _dots = nullptr;
};

}  // namespace chat
