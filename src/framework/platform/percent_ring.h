#pragma once

#include <QColor>
#include <QWidget>

namespace framework {

// A circular progress ring: a background ring and an arc for the fraction, drawn clockwise from
// the top.
class PercentRing : public QWidget {
    Q_OBJECT
public:
    PercentRing(double radius, double lineWidth, QWidget* parent = nullptr);

    void setPercent(double percent);  // clamped to 0..1
    double percent() const { return _percent; }
    void setColors(QColor background, QColor progress);
    void setRoundCap(bool round);
    QColor progressColor() const { return _progress; }
    QColor backgroundColor() const { return _background; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double _radius;
    double _lineWidth;
    double _percent = 0;
    bool _roundCap = true;
    QColor _background;
    QColor _progress;
};

}  // namespace framework
