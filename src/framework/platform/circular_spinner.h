#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

namespace framework {

// An indeterminate circular progress indicator: a turning arc.
class CircularSpinner : public QWidget {
    Q_OBJECT
public:
    explicit CircularSpinner(int size = 36, QColor color = {}, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor _color;
    double _angle = 0;
    QVariantAnimation _animation;
};

}  // namespace framework
