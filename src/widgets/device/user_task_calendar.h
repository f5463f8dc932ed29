#pragma once

#include <QDateTime>
#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

#include "framework/models/user/user_data.h"
#include "framework/platform/calendar_view.h"

namespace framework {
class TimelineMonthView;
}

namespace widgets {

// The items of a user task calendar as its appointments: all-day at their creation time,
// subject the item's text ("-" for an index without an item), colour green.
class UserDataSource {
public:
    using Items = QList<std::shared_ptr<const framework::UserData>>;
    void setItems(Items items) { _items = std::move(items); }
    const Items& items() const { return _items; }
    QList<framework::CalendarAppointment> appointments() const;
    QString subject(int index) const;

private:
    Items _items;
};

// A subject's tasks of a range on a month timeline with every day fitted to the width: a box
// per item on its creation day in the item's display colour (green without one), the legend of
// the four task states below. The items are taken after the first frame; until then only the
// legend shows. setItems with another list object loads again; the same object does not. A
// tapped box selects its item and calls the tap callback; a tap on a day clears the selection.
// Months are not loaded: only the given items show. UI thread.
class UserTaskCalendar : public QWidget {
    Q_OBJECT
public:
    using ItemList = std::shared_ptr<const UserDataSource::Items>;
    using TapCallback = std::function<void(const framework::UserData&)>;

    UserTaskCalendar(TapCallback onTap, ItemList items, QDateTime firstDate, QDateTime lastDate,
                     QWidget* parent = nullptr);

    void setItems(ItemList items);
    // Another range: the dates it can show, and the month of its last day.
    void setRange(const QDateTime& firstDate, const QDateTime& lastDate);
    framework::TimelineMonthView* calendar() const { return _calendar; }
    const UserDataSource& dataSource() const { return _source; }
    // Null while none is selected.
    const framework::UserData* selectedItem() const { return _selected.get(); }

private:
    void initData();

    TapCallback _onTap;
    ItemList _items;
    ItemList _loaded;
    UserDataSource _source;
    std::shared_ptr<const framework::UserData> _selected;
    framework::TimelineMonthView* _calendar;
};

}  // namespace widgets
