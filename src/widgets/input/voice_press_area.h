#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "widgets/input/voice_gesture_state.h"

class QGraphicsDropShadowEffect;
class QVariantAnimation;

namespace widgets {

// The voice bar's hold-to-talk area: a 38-pixel rounded bar with an icon and a label whose
// colours follow the gesture state, animated over 150 ms. Mouse input is the bar's. UI thread.
class VoicePressArea : public QWidget {
    Q_OBJECT
public:
    explicit VoicePressArea(QWidget* parent = nullptr);

    void setState(VoiceGestureState state, const QString& label);
    QString label() const { return _label; }
    QString icon() const;
    // The colour the animation ends on.
    QColor background() const;
    QColor foreground() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VoiceGestureState _state = VoiceGestureState::idle;
    QString _label;
    QVariantAnimation* _colour = nullptr;
    QGraphicsDropShadowEffect* _shadow = nullptr;
};

}  // namespace widgets
