#pragma once

#include <QDate>
#include <QWidget>
#include <optional>
#include <utility>

#include "models/agent/page/datepicker_component.h"
#include "models/agent/page/input_component.h"
#include "models/agent/page/slider_component.h"

class QLabel;
class QLineEdit;
class QSlider;

namespace widgets {

class TapBox;

// The page's input controls. What the user enters stays in the control: nothing is sent,
// stored or reported, and it is gone with the view.

// A single-line outlined field with the placeholder as its hint.
class InputComponentWidget : public QWidget {
    Q_OBJECT
public:
    explicit InputComponentWidget(models::InputComponent input, QWidget* parent = nullptr);
    QLineEdit* field() const { return _field; }

private:
    QLineEdit* _field;
};

// A box that opens the date picker (layout 2: the range picker) from 2000-01-01 to 2100-01-01
// and shows the choice; a cancelled dialog keeps the previous one.
class DatepickerComponentWidget : public QWidget {
    Q_OBJECT
public:
    explicit DatepickerComponentWidget(models::DatepickerComponent picker,
                                       QWidget* parent = nullptr);
    bool _isRange() const { return _picker.layout == 2; }
    QString _displayText() const;
    TapBox* box() const { return _box; }
    void _pickDate();

private:
    void refresh();

    models::DatepickerComponent _picker;
    std::optional<QDate> _date;
    std::optional<std::pair<QDate, QDate>> _range;
    TapBox* _box = nullptr;
    QLabel* _text = nullptr;
    bool _picking = false;
};

// A slider from min to max starting at min: step > 0 snaps to round((max − min) / step)
// divisions (a QSlider unit each), otherwise it moves continuously (1,000 units). A record with
// max below min shows at min, disabled; one whose step gives 0 divisions moves continuously.
class SliderComponentWidget : public QWidget {
    Q_OBJECT
public:
    explicit SliderComponentWidget(models::SliderComponent slider, QWidget* parent = nullptr);
    double value() const { return _value; }
    QString valueText() const;
    QSlider* slider() const { return _slider; }
    int divisions() const { return _divisions; }

private:
    models::SliderComponent _record;
    double _value;
    int _divisions = 0;  // 0: continuous
    QSlider* _slider = nullptr;
    QLabel* _valueLabel = nullptr;
};

}  // namespace widgets
