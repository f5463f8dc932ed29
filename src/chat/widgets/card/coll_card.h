#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "chat/widgets/card/card_services.h"
#include "models/messages/question_messages.h"

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace framework {
class AudioRecorderBackend;
}

namespace chat {

class AsrStreamController;
class VadAsrRecordController;
class VadRecordWidget;
class VideoSubWidget;

// A collection (type 224): its items side by side. A video item plays once (80 below the top);
// an input item is a white panel with the dialogue prompts (the text items) as bubbles, the
// recognised text as a blue bubble, and, for a voice-only input once the video has ended, the
// hands-free recorder, whose text goes out through the text-input callback as "text_input". A
// restarted video hides the recorder again. Any other input has a text field whose trimmed text
// goes out the same way on Enter; a voice-only input shows that field too once its recorder finds
// no microphone, until the video restarts. UI thread only.
class CollCard : public QWidget {
    Q_OBJECT
public:
    using TextInput = std::function<void(const QString& type, const QString& text)>;
    using RecorderFactory = std::function<std::unique_ptr<framework::AudioRecorderBackend>()>;

    // The recorder speaks through the services' chat manager and chat connection.
    CollCard(models::CollMessage message, AsrStreamController* asr, TextInput onTextInput,
             int theme, CardServices services, RecorderFactory recorders = {},
             QWidget* parent = nullptr);

    bool videoFinished() const { return _videoFinished; }
    VideoSubWidget* video() const { return _video; }
    VadRecordWidget* recorder() const { return _recorder; }
    QLineEdit* textField() const { return _field; }
    QLabel* recognized() const { return _recognized; }
    QStringList prompts() const;
    // What the video's start and end do.
    void onVideoStarted();
    void onVideoEnded();

private:
    // The underlined answer field, 50 in from each side, under the column's other rows.
    void addTextField(QVBoxLayout* column, const QString& placeholder);
    void showRecorder();

    models::CollMessage _message;
    AsrStreamController* _asr;
    TextInput _onTextInput;
    CardServices _services;
    RecorderFactory _recorders;
    VadAsrRecordController* _vadText = nullptr;
    bool _voiceOnly = false;
    bool _videoFinished = false;
    VideoSubWidget* _video = nullptr;
    QWidget* _recorderSlot = nullptr;
    VadRecordWidget* _recorder = nullptr;
    QLineEdit* _field = nullptr;
    QLabel* _recognized = nullptr;
    QList<QLabel*> _prompts;
};

}  // namespace chat
