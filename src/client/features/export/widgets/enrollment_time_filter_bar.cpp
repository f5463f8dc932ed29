#include "client/features/export/widgets/enrollment_time_filter_bar.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "client/data/stores/export_store.h"
#include "client/features/export/controllers/export_controller.h"
#include "client/features/export/widgets/export_styles.h"
#include "framework/platform/date_picker_dialog.h"
#include "framework/platform/owner_bound.h"

namespace client {

namespace {

QDate firstPickableDay() { return QDate(QDate::currentDate().year() - 10, 1, 1); }

QDate initialDay(qint64 epochMs) {
    return epochMs > 0 ? QDateTime::fromMSecsSinceEpoch(epochMs).date() : QDate::currentDate();
}

}  // namespace

EnrollmentTimeFilterBar::EnrollmentTimeFilterBar(std::shared_ptr<ExportController> controller,
                                                 QWidget* parent)
    : QWidget(parent),
      _controller(std::move(controller)),
      _start(new QPushButton(this)),
      _end(new QPushButton(this)),
      _clear(new QPushButton(QStringLiteral("✕"), this)) {
    const ExportHue& indigo = ExportHue::indigo();
    setObjectName(QStringLiteral("enrolmentBar"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#enrolmentBar { background: %1; border: 1px solid %2;"
                                 " border-radius: 10px; }")
                      .arg(indigo.shade50.name(), indigo.shade100.name()));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(6);
    auto* icon = new QLabel(QStringLiteral("👤✓"), this);
    icon->setStyleSheet(QStringLiteral("color: %1;").arg(indigo.shade700.name()));
    row->addWidget(icon);
    auto* label = new QLabel(QStringLiteral("入组"), this);
    label->setStyleSheet(
        QStringLiteral("color: %1; font-weight: 600;").arg(indigo.shade700.name()));
    row->addWidget(label);
    row->addWidget(_start);
    row->addWidget(_end);
    _clear->setToolTip(QStringLiteral("清除入组时间筛选"));
    _clear->setFlat(true);
    row->addWidget(_clear);
    connect(_start, &QPushButton::clicked, this, &EnrollmentTimeFilterBar::_pickStart);
    connect(_end, &QPushButton::clicked, this, &EnrollmentTimeFilterBar::_pickEnd);
    connect(_clear, &QPushButton::clicked, this, [this] {
        if (!isActive()) return;
        _controller->updateBaseTimeRange(0, 0);
        Q_EMIT changed();
    });
    ExportStore& store = _controller->store();
    connect(&store, &ExportStore::baseTimeRangeChanged, this, &EnrollmentTimeFilterBar::showStore);
    connect(&store, &ExportStore::isExportingChanged, this, &EnrollmentTimeFilterBar::showStore);
    showStore();
}

bool EnrollmentTimeFilterBar::isActive() const {
    return _enabled && !_controller->store().isExporting();
}

void EnrollmentTimeFilterBar::setEnabledInput(bool enabled) {
    _enabled = enabled;
    showStore();
}

void EnrollmentTimeFilterBar::_dateChip(QPushButton* chip, const QString& label, qint64 epochMs) {
    const bool active = isActive();
    chip->setText(label + QStringLiteral(" ") +
                  (epochMs > 0 ? QDateTime::fromMSecsSinceEpoch(epochMs).toString(
                                     QStringLiteral("yyyy-MM-dd"))
                               : QStringLiteral("不限")) +
                  QStringLiteral(" 📅"));
    chip->setEnabled(active);
    chip->setStyleSheet(active ? QStringLiteral("background: white; color: #303F9F;"
                                                " border: 1px solid #9FA8DA; border-radius: 8px;"
                                                " padding: 3px 8px;")
                               : QStringLiteral("background: #F5F5F5; color: #9E9E9E;"
                                                " border: 1px solid #E0E0E0; border-radius: 8px;"
                                                " padding: 3px 8px;"));
}

void EnrollmentTimeFilterBar::showStore() {
    const ExportStore& store = _controller->store();
    _dateChip(_start, QStringLiteral("起"), store.baseStartTime());
    _dateChip(_end, QStringLiteral("止"), store.baseEndTime());
    _clear->setVisible(isActive() && (store.baseStartTime() > 0 || store.baseEndTime() > 0));
}

void EnrollmentTimeFilterBar::_pickStart() {
    if (!isActive()) return;
    framework::bindTo(
        this,
        framework::DatePickerDialog::pick(this, initialDay(_controller->store().baseStartTime()),
                                          firstPickableDay(), QDate::currentDate()),
        [this](std::optional<QDate> day) {
            if (!day) return;
            _controller->updateBaseTimeRange(day->startOfDay().toMSecsSinceEpoch(),
                                             _controller->store().baseEndTime());
            Q_EMIT changed();
        },
        QStringLiteral("选择入组开始时间"));
}

void EnrollmentTimeFilterBar::_pickEnd() {
    if (!isActive()) return;
    framework::bindTo(
        this,
        framework::DatePickerDialog::pick(this, initialDay(_controller->store().baseEndTime()),
                                          firstPickableDay(), QDate::currentDate()),
        [this](std::optional<QDate> day) {
            if (!day) return;
            _controller->updateBaseTimeRange(
                _controller->store().baseStartTime(),
                QDateTime(*day, QTime(23, 59, 59)).toMSecsSinceEpoch());
            Q_EMIT changed();
        },
        QStringLiteral("选择入组结束时间"));
}

}  // namespace client
