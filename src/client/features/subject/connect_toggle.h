#pragma once

#include <QAbstractButton>

namespace client {

// The device card's 60 × 24 two-state toggle: "开" with a green check knob when on, "关" with a
// red power knob when off, a spinning knob while `busy`. A click asks for the other state
// (toggled(bool)) without taking it: the owner sets the state it gets from the service.
class ConnectToggle : public QAbstractButton {
    Q_OBJECT

public:
    explicit ConnectToggle(QWidget* parent = nullptr);

    void setOn(bool on);
    bool isOn() const { return _on; }
    void setBusy(bool busy);
    bool isBusy() const { return _busy; }
    QSize sizeHint() const override { return {60, 24}; }

Q_SIGNALS:
    void switchRequested(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    bool _on = false;
    bool _busy = false;
    int _spinTimer = 0;
    int _angle = 0;
};

}  // namespace client
