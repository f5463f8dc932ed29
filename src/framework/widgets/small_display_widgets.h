#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>

class QLabel;

namespace framework {

// A statistic of the dashboard strip: a tinted icon box, then the value in bold over its label.
class CompactStatItemWidget : public QWidget {
    Q_OBJECT
public:
    CompactStatItemWidget(QString label, QString value, QString icon, QColor color,
                          QWidget* parent = nullptr);
    QLabel* labelText() const { return _label; }
    QLabel* valueText() const { return _value; }

private:
    QLabel* _label;
    QLabel* _value;
};

// A white card with rounded corners around a child; a tap anywhere calls back.
class CommonCard : public QWidget {
    Q_OBJECT
public:
    CommonCard(QWidget* child, std::function<void()> onTap, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> _onTap;
    bool _pressed = false;
};

// Five blue bars that rise and fall, each in its own phase, while the voice input listens.
class ListeningAnimation : public QWidget {
    Q_OBJECT
public:
    explicit ListeningAnimation(QWidget* parent = nullptr);

    // Height of bar i at controller value t (0..1).
    static double barHeight(int index, double t);
    double value() const { return _t; }
    bool isRunning() const { return _animation.state() == QAbstractAnimation::Running; }

    QSize sizeHint() const override { return {80, 30}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double _t = 0;
    QVariantAnimation _animation;
};

}  // namespace framework
