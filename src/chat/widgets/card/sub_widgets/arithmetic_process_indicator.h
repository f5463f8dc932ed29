#pragma once

#include <QColor>
#include <QWidget>

namespace chat {

// The drill's linear progress: a bar 24 high with round ends, grey at 30 % under the filled
// share, in a 440-wide rounded container. UI thread.
class ArithmeticProcessIndicatorWidget : public QWidget {
    Q_OBJECT
public:
    ArithmeticProcessIndicatorWidget(double percent, double width, QWidget* parent = nullptr);

    void setPercent(double percent);
    double percent() const { return _percent; }
    // The main colour up to 0.5, orange up to 0.7, red above.
    static QColor getColorByPercent(double percent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double _percent;
    double _width;
};

}  // namespace chat
