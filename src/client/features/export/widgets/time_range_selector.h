#pragma once

#include <QDateTime>
#include <QWidget>

#include "client/features/export/widgets/animated_tile.h"

class QLabel;

namespace client {

class ExportStore;

// A labelled date ("yyyy-MM-dd", local) over a calendar icon; teal and tappable with an
// action, grey and inert without. UI thread.
class DateButton : public AnimatedTile {
    Q_OBJECT
public:
    DateButton(const QString& label, QWidget* parent = nullptr);
    void setDate(const QDateTime& date);
    QLabel* dateLabel() const { return _date; }

protected:
    void applyLook(double t) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showDate();

    QLabel* _label;
    QLabel* _icon;
    QLabel* _date;
    QDateTime _value;
};

// "时间范围": "开始时间" and "结束时间" from the store's configuration. While enabled and the
// store is not exporting, a tap opens the date picker (1 January ten years back to today): a
// start day becomes 00:00:00, an end day 23:59:59 local, written through updateTimeRange; no
// order of start and end is enforced. A dismissed picker changes nothing. Follows the store's
// configuration and export state. UI thread.
class TimeRangeSelector : public QWidget {
    Q_OBJECT
public:
    TimeRangeSelector(ExportStore& store, QWidget* parent = nullptr);
    void setEnabledInput(bool enabled);
    DateButton* startButton() const { return _start; }
    DateButton* endButton() const { return _end; }

private:
    void showStore();
    void _selectStartDate();
    void _selectEndDate();

    ExportStore& _store;
    DateButton* _start;
    DateButton* _end;
    bool _enabled = true;
};

}  // namespace client
