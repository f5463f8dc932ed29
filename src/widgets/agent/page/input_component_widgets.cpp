#include "widgets/agent/page/input_component_widgets.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

#include "framework/constants/app_colors.h"
#include "framework/core/clock.h"
#include "framework/platform/date_picker_dialog.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/text_colour.h"
#include "widgets/agent/common/card_widgets.h"

namespace widgets {

namespace {

constexpr int kContinuousUnits = 1000;

QDate firstPickable() { return QDate(2000, 1, 1); }
QDate lastPickable() { return QDate(2100, 1, 1); }

QString dateText(QDate date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace

InputComponentWidget::InputComponentWidget(models::InputComponent input, QWidget* parent)
    : QWidget(parent), _field(new QLineEdit(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _field->setPlaceholderText(input.placeholder);
    _field->setStyleSheet(
        QStringLiteral(
            "QLineEdit { border: 1px solid #BDBDBD; border-radius: 6px; padding: 6px 10px; }"
            "QLineEdit:focus { border-color: %1; }")
            .arg(framework::AppColors::mainColor().name()));
    layout->addWidget(_field);
}

DatepickerComponentWidget::DatepickerComponentWidget(models::DatepickerComponent picker,
                                                     QWidget* parent)
    : QWidget(parent), _picker(std::move(picker)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _box = new TapBox(this);
    _box->setObjectName(QStringLiteral("datePickerBox"));
    _box->setStyleSheet(
        QStringLiteral("#datePickerBox { border: 1px solid #BDBDBD; border-radius: 6px; }"));
    _box->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(_box);
    row->setContentsMargins(10, 8, 10, 8);
    row->addWidget(cardIcon(QStringLiteral("event"), framework::AppColors::mainColor(), 18));
    _text = cardLabel(QString(), cardStyle(14, greyText()));
    row->addWidget(_text, 1);
    layout->addWidget(_box);
    connect(_box, &TapBox::tapped, this, &DatepickerComponentWidget::_pickDate);
    refresh();
}

QString DatepickerComponentWidget::_displayText() const {
    if (_isRange()) {
        return _range ? dateText(_range->first) + QStringLiteral(" ~ ") + dateText(_range->second)
                      : QStringLiteral("选择日期范围");
    }
    return _date ? dateText(*_date) : QStringLiteral("选择日期");
}

void DatepickerComponentWidget::refresh() {
    _text->setText(_displayText());
    const bool chosen = _isRange() ? _range.has_value() : _date.has_value();
    framework::setTextColour(_text, chosen ? darkText() : greyText());
}

void DatepickerComponentWidget::_pickDate() {
    if (_picking) return;  // one dialog at a time
    _picking = true;
    if (_isRange()) {
        framework::bindTo(
            this,
            framework::CalendarRangePickerDialog::pick(this, _range, firstPickable(),
                                                       lastPickable()),
            [this](std::optional<std::pair<QDate, QDate>> range) {
                _picking = false;
                if (range) _range = range;
                refresh();
            },
            QStringLiteral("date range pick"));
        return;
    }
    const QDate initial = _date ? *_date : framework::Clock::now().date();
    framework::bindTo(
        this, framework::DatePickerDialog::pick(this, initial, firstPickable(), lastPickable()),
        [this](std::optional<QDate> date) {
            _picking = false;
            if (date) _date = date;
            refresh();
        },
        QStringLiteral("date pick"));
}

SliderComponentWidget::SliderComponentWidget(models::SliderComponent slider, QWidget* parent)
    : QWidget(parent), _record(std::move(slider)), _value(double(_record.min)) {
    const double min = double(_record.min);
    const double max = double(_record.max);
    const bool usable = max >= min;
    if (usable && _record.step > 0) {
        const double divisions = std::round((max - min) / _record.step);
        if (std::isfinite(divisions) && divisions >= 1 && divisions <= 1e6) {
            _divisions = int(divisions);
        }
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    if (!_record.left.isEmpty()) row->addWidget(cardLabel(_record.left, cardStyle(12, greyText())));
    _slider = new QSlider(Qt::Horizontal, this);
    const int units = _divisions > 0 ? _divisions : kContinuousUnits;
    _slider->setRange(0, units);
    _slider->setValue(0);
    _slider->setEnabled(usable);
    const QString main = framework::AppColors::mainColor().name();
    _slider->setStyleSheet(
        QStringLiteral("QSlider::groove:horizontal { height: 4px; background: #E0E0E0; "
                       "border-radius: 2px; } QSlider::sub-page:horizontal { background: %1; "
                       "border-radius: 2px; } QSlider::handle:horizontal { background: %1; "
                       "width: 16px; margin: -6px 0; border-radius: 8px; }")
            .arg(main));
    row->addWidget(_slider, 1);
    if (!_record.right.isEmpty()) {
        row->addWidget(cardLabel(_record.right, cardStyle(12, greyText())));
    }
    layout->addLayout(row);
    _valueLabel = cardLabel(valueText(), cardStyle(14, framework::AppColors::mainColor(), 700));
    _valueLabel->setAlignment(Qt::AlignHCenter);
    layout->addWidget(_valueLabel);
    connect(_slider, &QSlider::valueChanged, this, [this, min, max, units](int position) {
        _value = min + (max - min) * double(position) / double(units);
        _valueLabel->setText(valueText());
    });
}

QString SliderComponentWidget::valueText() const {
    if (_record.step < 1) return QString::number(_value, 'f', 1);
    return QString::number(qint64(std::llround(_value)));
}

}  // namespace widgets
