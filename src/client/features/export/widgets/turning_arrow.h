#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace client {

// A small chevron that points up while `up` and turns by half a turn over 300 ms when that
// changes. Paints only; clicks pass to the parent. UI thread.
class TurningArrow : public QWidget {
    Q_OBJECT
public:
    explicit TurningArrow(QWidget* parent = nullptr);
    void setUp(bool up);
    bool isUp() const { return _up; }
    QSize sizeHint() const override { return {14, 14}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation _turn;
    double _angle = 0;  // 0: up, 180: down
    bool _up = true;
};

}  // namespace client
