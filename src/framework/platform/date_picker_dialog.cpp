#include "framework/platform/date_picker_dialog.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include "framework/constants/app_colors.h"
#include "framework/platform/owner_bound.h"

namespace framework {

namespace {

QCalendarWidget* lightCalendar(QDate first, QDate last, QWidget* parent) {
    auto* calendar = new QCalendarWidget(parent);
    calendar->setDateRange(first, last);
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    const QString main = AppColors::mainColor().name();
    // The calendar draws the days of the months before and after the page in its view's
    // disabled text colour, over any format of theirs; black there would make the days before
    // `first` look as if they could be picked.
    const QColor grey(0x9E, 0x9E, 0x9E);
    calendar->setStyleSheet(
        QStringLiteral("QCalendarWidget QWidget { background: white; color: black; "
                       "selection-background-color: %1; selection-color: white; }"
                       "QCalendarWidget QAbstractItemView:disabled { color: %2; }"
                       "QCalendarWidget QToolButton { color: black; }")
            .arg(main, grey.name()));
    // The light style sheet paints every day alike; days that cannot be picked are greyed. The
    // pages stop at the months of `first` and `last`, so six weeks beyond each bound cover them.
    QTextCharFormat unselectable;
    unselectable.setForeground(grey);
    for (int day = 1; day <= 42; ++day) {
        calendar->setDateTextFormat(first.addDays(-day), unselectable);
        calendar->setDateTextFormat(last.addDays(day), unselectable);
    }
    return calendar;
}

void addButtons(QDialog* dialog, QVBoxLayout* layout, QPushButton*& confirm, QPushButton*& cancel) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    cancel = new QPushButton(QStringLiteral("取消"), dialog);
    confirm = new QPushButton(QStringLiteral("确定"), dialog);
    confirm->setDefault(true);
    confirm->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: "
                                          "none; border-radius: 4px; padding: 6px 16px; }")
                               .arg(AppColors::mainColor().name()));
    row->addWidget(cancel);
    row->addWidget(confirm);
    layout->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
}

// Opens `dialog` window-modal (a layer of a shown window) and waits for it to finish; true when
// accepted. The dialog is deleted from the event loop afterwards; one destroyed meanwhile counts
// as cancelled. Tasks are awaited by name: g++ 12 destroys a temporary awaited object twice.
QCoro::Task<bool> runDialog(QPointer<ModalLayerDialog> dialog) {
    dialog->setLayerIfWindowShown();
    auto finished = signalOrGone(dialog.data(), &QDialog::finished);
    dialog->open();
    const bool ended = co_await std::move(finished);
    if (!ended || !dialog) co_return false;
    dialog->deleteLater();
    co_return dialog->result() == QDialog::Accepted;
}

}  // namespace

DatePickerDialog::DatePickerDialog(QDate initial, QDate first, QDate last, QWidget* parent)
    : ModalLayerDialog(parent) {
    setWindowTitle(QStringLiteral("选择日期"));
    setStyleSheet(QStringLiteral("QDialog { background: white; }"));
    auto* layout = new QVBoxLayout(panel());
    _calendar = lightCalendar(first, last, this);
    if (initial.isValid()) _calendar->setSelectedDate(initial);
    layout->addWidget(_calendar);
    addButtons(this, layout, _confirm, _cancel);
}

QDate DatePickerDialog::selectedDate() const { return _calendar->selectedDate(); }

QCoro::Task<std::optional<QDate>> DatePickerDialog::pick(QWidget* context, QDate initial,
                                                         QDate first, QDate last) {
    QPointer<DatePickerDialog> dialog =
        new DatePickerDialog(initial, first, last, context ? context->window() : nullptr);
    auto run = runDialog(dialog.data());  // awaited by name: see runDialog
    const bool accepted = co_await std::move(run);
    if (!accepted || !dialog) co_return std::nullopt;
    co_return dialog->selectedDate();
}

CalendarRangePickerDialog::CalendarRangePickerDialog(std::optional<Range> initial, QDate first,
                                                     QDate last, QWidget* parent)
    : ModalLayerDialog(parent) {
    setWindowTitle(QStringLiteral("选择日期范围"));
    setStyleSheet(QStringLiteral("QDialog { background: white; }"));
    auto* layout = new QVBoxLayout(panel());
    _calendar = lightCalendar(first, last, this);
    layout->addWidget(_calendar);
    addButtons(this, layout, _confirm, _cancel);
    if (initial) {
        _start = initial->first;
        _end = initial->second;
        _calendar->setSelectedDate(_start);
    }
    connect(_calendar, &QCalendarWidget::clicked, this, &CalendarRangePickerDialog::tapDate);
    // The calendar ends its keyboard edit on Enter without a click; the range needs the tap.
    if (auto* days = _calendar->findChild<QAbstractItemView*>()) days->installEventFilter(this);
    showRange();
}

bool CalendarRangePickerDialog::eventFilter(QObject* watched, QEvent* event) {
    // The window beneath a layer is watched too (ModalLayerDialog follows its size).
    if (event->type() != QEvent::KeyPress || !qobject_cast<QAbstractItemView*>(watched))
        return ModalLayerDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            tapDate(_calendar->selectedDate());
            return true;
        default:
            return false;
    }
}

std::optional<CalendarRangePickerDialog::Range> CalendarRangePickerDialog::range() const {
    if (!_start.isValid() || !_end.isValid()) return std::nullopt;
    return Range{_start, _end};
}

void CalendarRangePickerDialog::tapDate(QDate date) {
    if (!date.isValid() || date < _calendar->minimumDate() || date > _calendar->maximumDate()) {
        return;
    }
    if (!_start.isValid() || _end.isValid()) {
        _start = date;
        _end = {};
    } else if (date < _start) {
        _end = _start;
        _start = date;
    } else {
        _end = date;
    }
    showRange();
}

void CalendarRangePickerDialog::showRange() {
    if (_shown) {
        for (QDate d = _shown->first; d.isValid() && d <= _shown->second; d = d.addDays(1)) {
            _calendar->setDateTextFormat(d, {});
        }
    }
    QTextCharFormat inRange;
    QColor tint = AppColors::mainColor();
    tint.setAlpha(60);
    inRange.setBackground(tint);
    const QDate last = _end.isValid() ? _end : _start;
    if (_start.isValid()) {
        for (QDate d = _start; d <= last; d = d.addDays(1))
            _calendar->setDateTextFormat(d, inRange);
        _shown = Range{_start, last};
    } else {
        _shown.reset();
    }
    _confirm->setEnabled(range().has_value());
}

QCoro::Task<std::optional<CalendarRangePickerDialog::Range>> CalendarRangePickerDialog::pick(
    QWidget* context, std::optional<Range> initial, QDate first, QDate last) {
    QPointer<CalendarRangePickerDialog> dialog =
        new CalendarRangePickerDialog(initial, first, last, context ? context->window() : nullptr);
    auto run = runDialog(dialog.data());
    const bool accepted = co_await std::move(run);
    if (!accepted || !dialog) co_return std::nullopt;
    co_return dialog->range();
}

}  // namespace framework
