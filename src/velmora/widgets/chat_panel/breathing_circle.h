#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace velmora {

// The empty conversation's animation: a soft circle that swells and fades in a slow loop. It
// runs only while the widget is visible. UI thread only.
class BreathingCircle : public QWidget {
    Q_OBJECT

public:
    explicit BreathingCircle(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {160, 160}; }
    bool isRunning() const { return _phase.state() == QAbstractAnimation::Running; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation _phase{this};
};

}  // namespace velmora
