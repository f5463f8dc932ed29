#include "widgets/device/user_task_calendar.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "framework/platform/timeline_month_view.h"
#include "widgets/device/task_state_legend.h"

Q_LOGGING_CATEGORY(lcUserTaskCalendar, "widgets.taskcalendar")

namespace widgets {

namespace {

const QColor kDoneGreen(0xFF4CAF50);

}  // namespace

QList<framework::CalendarAppointment> UserDataSource::appointments() const {
    QList<framework::CalendarAppointment> out;
    for (int i = 0; i < _items.size(); ++i) {
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(_items[i]->createTime);
        out.append({.start = at,
                    .end = at,
                    .subject = subject(i),
                    .color = kDoneGreen,
                    .allDay = true,
                    .key = i});
    }
    return out;
}

QString UserDataSource::subject(int index) const {
    if (index < 0 || index >= _items.size()) return QStringLiteral("-");
    return _items[index]->text;
}

void UserTaskCalendar::setRange(const QDateTime& firstDate, const QDateTime& lastDate) {
    _calendar->setFirstDate(firstDate.date());
    _calendar->setLastDate(lastDate.date());
    _calendar->showMonth(lastDate.date());
}

UserTaskCalendar::UserTaskCalendar(TapCallback onTap, ItemList items, QDateTime firstDate,
                                   QDateTime lastDate, QWidget* parent)
    : QWidget(parent),
      _onTap(std::move(onTap)),
      _items(std::move(items)),
      _calendar(
          new framework::TimelineMonthView(framework::TimelineMonthView::Fit::wholeMonth, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 10, 0, 0);
    layout->setSpacing(8);
    setRange(firstDate, lastDate);
    _calendar->setVisible(false);
    _calendar->setBoxPainter([this](QPainter& painter, const QRect& cell, int index) {
        if (index >= _source.items().size()) return;
        const framework::UserData& item = *_source.items()[index];
        const bool selected = _selected.get() == &item;
        const QRect box = selected ? cell.adjusted(-1, 0, 1, 0) : cell;
        painter.setPen(selected ? QPen(QColor(0xFF40C4FF), 1) : QPen(Qt::NoPen));
        painter.setBrush(item.displayColor.value_or(kDoneGreen));
        painter.drawRoundedRect(box, 5, 5);
        QFont font = painter.font();
        font.setPixelSize(selected ? 6 : 7);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter,
                         painter.fontMetrics().elidedText(item.text, Qt::ElideRight, box.width()));
    });
    layout->addWidget(_calendar, 1);
    layout->addWidget(new TaskStateLegend(this));

    connect(_calendar, &framework::TimelineMonthView::appointmentTapped, this, [this](int index) {
        if (index < 0 || index >= _source.items().size()) return;
        _selected = _source.items()[index];
        _calendar->canvas()->update();
        if (_onTap) _onTap(*_selected);
    });
    connect(_calendar, &framework::TimelineMonthView::selectionChanged, this, [this](QDate date) {
        qCDebug(lcUserTaskCalendar) << "选中数据变化 " << date;
        _selected.reset();
        _calendar->canvas()->update();
    });
    QTimer::singleShot(0, this, [this] { initData(); });
}

void UserTaskCalendar::setItems(ItemList items) {
    if (items == _items) return;
    _items = std::move(items);
    if (_loaded) initData();
}

void UserTaskCalendar::initData() {
    _loaded = _items;
    _source.setItems(_items ? *_items : UserDataSource::Items{});
    _calendar->setAppointments(_source.appointments());
    _calendar->setVisible(true);
}

}  // namespace widgets
