#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QVariantAnimation;

namespace chat {

// The pill slider of the plain slider card: a green-to-red bar 40 high (50 while dragged) with a
// minus and a plus at its ends and the value in its centre, over "您的选择: " and the labels of
// the scale's ends. A drag reports its position on [min, max], snapped to `step`; the arrow keys
// move one step (or a tenth of the scale).
class CardSliderInput : public QWidget {
    Q_OBJECT
public:
    struct Options {
        double value = 0;
        double min = 0;
        double max = 1;
        std::optional<double> step{};  // absent or not above 0: no snapping
        QString leftLabel{};
        QString rightLabel{};
        std::function<void(double)> onChanged{};
        // A start mark inside the bar's start in place of the minus and plus ends.
        bool startIcon = false;
    };

    explicit CardSliderInput(Options options, QWidget* parent = nullptr);

    void setValue(double value);
    double value() const { return _options.value; }
    QString choiceText() const;
    bool isDragging() const { return _dragging; }

    // The whole number when whole, else one decimal.
    static QString valueLabel(double value);
    // min + round((x − min) / step) × step clamped into [min, max]; x unchanged without a step.
    static double snap(double x, double min, double max, std::optional<double> step);

private:
    class Pill;
    void report(double position);

    Options _options;
    QLabel* _choice;
    Pill* _pill;
    bool _dragging = false;
};

}  // namespace chat
