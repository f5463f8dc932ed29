#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace widgets {

// Where a push-to-talk press stands.
enum class VoiceGestureState {
    idle,        // nothing pressed
    recording,   // pressed and recording: a release sends
    cancelZone,  // dragged up into the cancel zone: a release discards
    actionZone,  // dragged further up: a release applies the chosen action
};

// "VoiceGestureState." followed by the value's name.
QString toString(VoiceGestureState state);

// A choice of the action zone: its button label and what it does with the recognised text.
struct VoiceInputAction {
    QString label;
    std::function<QCoro::Task<>(QString text)> apply;
};

// What a recording shows, shared by the bar and its overlay. UI thread.
class VoiceRecordingState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    VoiceGestureState gestureState() const { return _gestureState; }
    std::optional<int> selectedActionIndex() const { return _selectedActionIndex; }
    QString recognizedText() const { return _recognizedText; }

    void setGestureState(VoiceGestureState state);
    void setSelectedActionIndex(std::optional<int> index);
    void setRecognizedText(const QString& text);

Q_SIGNALS:
    void gestureStateChanged(widgets::VoiceGestureState state);
    void selectedActionIndexChanged();
    void recognizedTextChanged(const QString& text);

private:
    VoiceGestureState _gestureState = VoiceGestureState::idle;
    std::optional<int> _selectedActionIndex;
    QString _recognizedText;
};

}  // namespace widgets
