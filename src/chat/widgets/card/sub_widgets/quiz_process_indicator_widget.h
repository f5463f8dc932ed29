#pragma once

#include <QWidget>

namespace chat {

// The progress of a scored questionnaire: a 24 high bar with round ends in the main colour on
// grey, filled to `progress` (callers clamp it into [0, 1]; it is clamped again here).
class QuizProcessIndicatorWidget : public QWidget {
    Q_OBJECT
public:
    explicit QuizProcessIndicatorWidget(double progress, QWidget* parent = nullptr);

    double progress() const { return _progress; }
    // cur / total clamped into [0, 1]: a count above the total is full, none of a total empty.
    static double fraction(double cur, double total);

    QSize sizeHint() const override { return {200, 24 + 2 * kPadding}; }

    static constexpr int kPadding = 8;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double _progress;
};

}  // namespace chat
