#pragma once

#include <QObject>

namespace chat {

// The value the card runtime hands to the slider card on screen. One per card view.
class CardSliderController : public QObject {
    Q_OBJECT
    Q_PROPERTY(double value READ value NOTIFY valueChanged)
public:
    explicit CardSliderController(QObject* parent = nullptr) : QObject(parent) {}

    double value() const { return _value; }
    // The larger of the two (not a number when either is not); notifies.
    void setValue(double value, double min);
    // The minimum halved (the maximum is not used); notifies. The cards clamp what they take.
    void setMaxMin(double max, double min);

Q_SIGNALS:
    void valueChanged(double value);

private:
    double _value = 0;
};

}  // namespace chat
