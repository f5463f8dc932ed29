#include "widgets/date/board/board_date_time_header.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QTransform>

#include "framework/core/clock.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "widgets/date/board/board_date_time_options.h"
#include "widgets/date/board/date_time_util.h"

namespace widgets {

BoardDateTimeHeader::BoardDateTimeHeader(BoardDateTimeHeaderConfig config, QWidget* parent)
    : QWidget(parent), _config(std::move(config)) {
    setFixedHeight(20 + (_config.wide ? 64 : 52));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8 + 8, 20, 8 + 8, 0);
    const QDateTime now = framework::Clock::now();
    const auto within = [this](const QDateTime& d) {
        return DateTimeExtension::isWithinRange(d, _config.minimumDate, _config.maximumDate);
    };
    if (_config.pickerType == DateTimePickerType::time) {
        if (within(now)) {
            row->addSpacing(24);
            _now = textButton(_config.languages.now, row);
            connect(_now, &QPushButton::clicked, this, [this] {
                if (_config.onChangeTime) _config.onChangeTime(framework::Clock::now());
            });
        }
    } else {
        if (_config.wide) {
            row->addSpacing(24);
        } else {
            _toggle = new QToolButton(this);
            _toggle->setAutoRaise(true);
            _toggle->setIconSize(QSize(20, 20));
            _toggle->setAccessibleName(QStringLiteral("日历"));
            connect(_toggle, &QToolButton::clicked, this, [this] {
                if (_config.onCalendar) _config.onCalendar();
            });
            row->addWidget(_toggle);
            setCalendarAnimation(0);
        }
        if (within(now)) {
            _today = textButton(_config.languages.today, row);
            connect(_today, &QPushButton::clicked, this, [this] {
                if (_config.onChangeDate) _config.onChangeDate(framework::Clock::now());
            });
        }
        if (within(DateTimeExtension::addDay(now, 1))) {
            row->addSpacing(_config.wide ? 20 : 12);
            _tomorrow = textButton(_config.languages.tomorrow, row);
            connect(_tomorrow, &QPushButton::clicked, this, [this] {
                if (_config.onChangeDate) {
                    _config.onChangeDate(
                        DateTimeExtension::addDayWithTime(framework::Clock::now()));
                }
            });
        }
    }
    row->addStretch(1);
    _confirm = new QPushButton(_config.languages.confirm, this);
    _confirm->setStyleSheet(QStringLiteral("QPushButton { color: #2196F3; font-weight: 700; }"));
    _confirm->setDefault(true);
    connect(_confirm, &QPushButton::clicked, this, [this] {
        if (_config.onClose) _config.onClose();
    });
    row->addWidget(_confirm);
    setup(_config.dateState);
}

QPushButton* BoardDateTimeHeader::textButton(const QString& text, QHBoxLayout* row) {
    auto* button = new QPushButton(text, this);
    button->setFixedHeight(32);
    button->setFlat(true);
    row->addWidget(button);
    return button;
}

void BoardDateTimeHeader::setup(BoardDateState* dateState) {
    disconnect(_listening);
    _dateState = dateState;
    if (dateState) {
        _listening = connect(dateState, &BoardDateState::changed, this, [this] {
            judgeDay();
            styleButtons();
        });
    }
    judgeDay();
    styleButtons();
}

void BoardDateTimeHeader::judgeDay() {
    if (!_dateState) return;
    const QDate value = _dateState->value().date();
    const QDate today = framework::Clock::now().date();
    _isToday = value == today;
    _isTomorrow = value == today.addDays(1);
}

void BoardDateTimeHeader::styleButtons() {
    const QColor text =
        _config.textColor.value_or(framework::AppTheme::tokens().textTheme.bodyLarge.color);
    const int padding = _config.wide ? 24 : 12;
    for (auto [button, selected] :
         {std::pair(_today, _isToday), std::pair(_tomorrow, _isTomorrow), std::pair(_now, false)}) {
        if (!button) continue;
        const QColor fill =
            selected ? _config.activeColor : withOpacity(_config.backgroundColor, 0.8);
        const QColor ink = selected ? _config.activeTextColor : withOpacity(text, 0.9);
        button->setProperty("selected", selected);
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: %2; "
                           "border-radius: 4px; padding: 0 %3px; font-size: 12px; }")
                .arg(fill.name(QColor::HexArgb), ink.name(QColor::HexArgb))
                .arg(padding));
    }
}

void BoardDateTimeHeader::setCalendarAnimation(double value) {
    _calendarAnimation = value;
    if (!_toggle) return;
    const QColor text = withOpacity(
        _config.textColor.value_or(framework::AppTheme::tokens().textTheme.bodyLarge.color), 0.6);
    const QString name =
        value <= 0.5 ? QStringLiteral("calendar_month") : QStringLiteral("view_day");
    QPixmap icon = framework::kitIconPixmap(name, text, 20, devicePixelRatioF());
    const double degrees = value * 720;  // two full turns over the switch
    QPixmap turned(icon.size());
    turned.setDevicePixelRatio(icon.devicePixelRatio());
    turned.fill(Qt::transparent);
    {
        QPainter p(&turned);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPointF c(10, 10);
        p.translate(c);
        p.rotate(degrees);
        p.translate(-c);
        p.drawPixmap(0, 0, icon);
    }
    _toggle->setIcon(QIcon(turned));
    _toggle->setProperty("iconName", name);
}

void BoardDateTimeHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(_config.foregroundColor, 0.99));
    p.drawRoundedRect(rect().adjusted(8, 20, -8, 0), 12, 12);
}

}  // namespace widgets
