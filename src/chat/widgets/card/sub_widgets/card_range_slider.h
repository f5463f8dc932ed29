#pragma once

#include <QWidget>
#include <functional>

namespace chat {

// A two-handle slider on [min, max] with the two ends' values written under it (by `endText`,
// by default as CardSliderInput::valueLabel writes them). A press moves
// the nearer handle; Left and Right move the focused handle (Tab switches it) by a hundredth of
// the scale. Handles outside the scale are drawn at its ends.
class CardRangeSlider : public QWidget {
    Q_OBJECT
public:
    CardRangeSlider(double min, double max, double start, double end,
                    std::function<void(double start, double end)> onChanged,
                    QWidget* parent = nullptr, std::function<QString(double)> endText = {});

    void setRange(double start, double end);
    double start() const { return _start; }
    double end() const { return _end; }
    // The text written under an end of the scale.
    QString endLabel(double value) const { return _endText(value); }

    QSize sizeHint() const override { return {300, 56}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    double xOf(double value) const;
    double valueAt(double x) const;
    void move(bool first, double value);

    double _min, _max, _start, _end;
    std::function<void(double, double)> _onChanged;
    std::function<QString(double)> _endText;
    bool _dragFirst = true;
    bool _focusFirst = true;
};

}  // namespace chat
