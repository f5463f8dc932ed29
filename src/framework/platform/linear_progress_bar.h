#pragma once

#include <QColor>
#include <QWidget>

namespace framework {

// A thin bar with rounded ends filled from the left to a fraction (clamped to 0..1; not a
// number counts as 0).
class LinearProgressBar : public QWidget {
    Q_OBJECT
public:
    LinearProgressBar(double lineHeight, QColor progress, QColor background,
                      QWidget* parent = nullptr);
    void setPercent(double percent);
    double percent() const { return _percent; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double _lineHeight;
    QColor _progress;
    QColor _background;
    double _percent = 0;
};

}  // namespace framework
