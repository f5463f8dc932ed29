#pragma once

#include <QAbstractButton>
#include <QVariantAnimation>

namespace velmora {

// The composer's 40-pixel send/stop button. Not typing: a send arrow on the primary colour, and
// a tap emits sendRequested. Typing: a stop square on the error colour inside a thin spinning
// ring, and a tap emits stopRequested. Always tappable; the change of look fades over 200 ms,
// and the ring turns only while typing. Tab reaches it; Space or Enter then taps it. UI thread.
class SendButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit SendButton(QWidget* parent = nullptr);

    bool isTyping() const { return _typing; }
    void setTyping(bool typing);

    QSize sizeHint() const override { return {40, 40}; }

Q_SIGNALS:
    void sendRequested();
    void stopRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool _typing = false;
    double _mix = 0;  // 0: send look, 1: stop look
    double _angle = 0;
    QVariantAnimation _fade;
    QVariantAnimation _spin;
};

}  // namespace velmora
