#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include "widgets/input/voice_gesture_state.h"

class QVariantAnimation;

namespace widgets {

// The panel floating above the voice bar while it records: the action buttons (action zone
// only), the recognised text (up to four lines), the state's hint and a waveform driven by
// `wave` (values 0..1). A child of the bar's top-level window, 12 pixels from its sides, its
// bottom 8 pixels above `barRect` (global coordinates); it never takes the mouse. UI thread.
class VoiceRecordingOverlay : public QWidget {
    Q_OBJECT
public:
    VoiceRecordingOverlay(QWidget* window, QRect barRect, const VoiceRecordingState* state,
                          QList<VoiceInputAction> actions, QVariantAnimation* wave);

    // The hint row's text and colour for the current state.
    QString hintText() const;
    QColor hintColor() const;
    // The action index under a global horizontal position; none without actions.
    std::optional<int> actionIndexAt(int globalX) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int _contentHeight() const;
    void _relayout();

    QRect _barRect;
    QPointer<const VoiceRecordingState> _state;
    QList<VoiceInputAction> _actions;
    QPointer<QVariantAnimation> _wave;
    QVariantAnimation* _heightAnimation = nullptr;
    qreal _paintedWave = -1;
};

// One frame of the waveform: 18 round-capped lines whose lengths follow a sine wave that
// moves with `progress` (0..1).
void paintVoiceWaveform(QPainter& painter, const QRectF& area, qreal progress);

}  // namespace widgets
