#pragma once

#include <QAbstractButton>

namespace solution {

// An on/off switch: a rounded track with a knob, checkable, toggled by a click or Space, in the
// palette's primary colour when on.
class SolutionSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit SolutionSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {40, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace solution
