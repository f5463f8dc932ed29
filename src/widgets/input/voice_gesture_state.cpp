#include "widgets/input/voice_gesture_state.h"

namespace widgets {

QString toString(VoiceGestureState state) {
    switch (state) {
        case VoiceGestureState::idle:
            return QStringLiteral("VoiceGestureState.idle");
        case VoiceGestureState::recording:
            return QStringLiteral("VoiceGestureState.recording");
        case VoiceGestureState::cancelZone:
            return QStringLiteral("VoiceGestureState.cancelZone");
        case VoiceGestureState::actionZone:
            return QStringLiteral("VoiceGestureState.actionZone");
    }
    return {};
}

void VoiceRecordingState::setGestureState(VoiceGestureState state) {
    if (state == _gestureState) return;
    _gestureState = state;
    Q_EMIT gestureStateChanged(state);
}

void VoiceRecordingState::setSelectedActionIndex(std::optional<int> index) {
    if (index == _selectedActionIndex) return;
    _selectedActionIndex = index;
    Q_EMIT selectedActionIndexChanged();
}

void VoiceRecordingState::setRecognizedText(const QString& text) {
    if (text == _recognizedText) return;
    _recognizedText = text;
    Q_EMIT recognizedTextChanged(text);
}

}  // namespace widgets
