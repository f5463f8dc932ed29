#include "client/features/export/widgets/time_range_selector.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "client/data/stores/export_store.h"
#include "client/features/export/widgets/export_small_views.h"
#include "framework/platform/date_picker_dialog.h"
#include "framework/platform/owner_bound.h"

namespace client {

namespace {

QDate firstRangeDay() { return QDate(QDate::currentDate().year() - 10, 1, 1); }

}  // namespace

DateButton::DateButton(const QString& label, QWidget* parent)
    : AnimatedTile(200, parent),
      _label(new QLabel(label, this)),
      _icon(new QLabel(QStringLiteral("📅"), this)),
      _date(new QLabel(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(4);
    column->addWidget(_label);
    auto* row = new QHBoxLayout;
    row->addWidget(_icon);
    row->addWidget(_date, 1);
    column->addLayout(row);
    _date->setMinimumWidth(10);
    applyLook(0);
}

void DateButton::setDate(const QDateTime& date) {
    _value = date;
    showDate();
}

void DateButton::showDate() {
    const QString text = _value.toString(QStringLiteral("yyyy-MM-dd"));
    _date->setText(
        QFontMetrics(_date->font()).elidedText(text, Qt::ElideRight, std::max(10, _date->width())));
    _date->setToolTip(text);
}

void DateButton::resizeEvent(QResizeEvent* event) {
    AnimatedTile::resizeEvent(event);
    showDate();
}

void DateButton::applyLook(double t) {
    const ExportHue& teal = ExportHue::teal();
    const QColor grey(0x9E, 0x9E, 0x9E);
    setStyleSheet(QStringLiteral("#tile { background: %1; border: %2px solid %3;"
                                 " border-radius: 10px; }")
                      .arg(mix(QColor(0xF5, 0xF5, 0xF5), QColor(Qt::white), t).name())
                      .arg(t > 0.5 ? 2 : 1)
                      .arg(mix(QColor(0xE0, 0xE0, 0xE0), teal.base, t).name()));
    const QString accent = mix(grey, teal.shade700, t).name();
    _label->setStyleSheet(QStringLiteral("font-size: 11px; color: %1;").arg(accent));
    _icon->setStyleSheet(QStringLiteral("color: %1;").arg(accent));
    _date->setStyleSheet(QStringLiteral("font-weight: 600; color: %1;")
                             .arg(t > 0.5 ? QStringLiteral("#212121") : QStringLiteral("#9E9E9E")));
}

TimeRangeSelector::TimeRangeSelector(ExportStore& store, QWidget* parent)
    : QWidget(parent),
      _store(store),
      _start(new DateButton(QStringLiteral("开始时间"), this)),
      _end(new DateButton(QStringLiteral("结束时间"), this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new ExportSectionHeader(QStringLiteral("时间范围"), QStringLiteral("📆"),
                                              ExportHue::teal(), std::nullopt, this));
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(_start, 1);
    row->addWidget(_end, 1);
    column->addLayout(row);
    connect(_start, &DateButton::clicked, this, &TimeRangeSelector::_selectStartDate);
    connect(_end, &DateButton::clicked, this, &TimeRangeSelector::_selectEndDate);
    connect(&_store, &ExportStore::configChanged, this, &TimeRangeSelector::showStore);
    connect(&_store, &ExportStore::isExportingChanged, this, &TimeRangeSelector::showStore);
    showStore();
}

void TimeRangeSelector::setEnabledInput(bool enabled) {
    _enabled = enabled;
    showStore();
}

void TimeRangeSelector::showStore() {
    const auto& config = _store.config();
    const bool active = _enabled && !_store.isExporting();
    _start->setDate(QDateTime::fromMSecsSinceEpoch(config.startTime));
    _end->setDate(QDateTime::fromMSecsSinceEpoch(config.endTime));
    for (DateButton* button : {_start, _end}) {
        button->setEmphasised(active);
        button->setTappable(active);
    }
}

void TimeRangeSelector::_selectStartDate() {
    const QDate initial = QDateTime::fromMSecsSinceEpoch(_store.config().startTime).date();
    framework::bindTo(
        this,
        framework::DatePickerDialog::pick(this, initial, firstRangeDay(), QDate::currentDate()),
        [this](std::optional<QDate> day) {
            if (!day) return;
            _store.updateTimeRange(day->startOfDay().toMSecsSinceEpoch(), _store.config().endTime);
        },
        QStringLiteral("选择开始时间"));
}

void TimeRangeSelector::_selectEndDate() {
    const QDate initial = QDateTime::fromMSecsSinceEpoch(_store.config().endTime).date();
    framework::bindTo(
        this,
        framework::DatePickerDialog::pick(this, initial, firstRangeDay(), QDate::currentDate()),
        [this](std::optional<QDate> day) {
            if (!day) return;
            _store.updateTimeRange(_store.config().startTime,
                                   QDateTime(*day, QTime(23, 59, 59)).toMSecsSinceEpoch());
        },
        QStringLiteral("选择结束时间"));
}

}  // namespace client
