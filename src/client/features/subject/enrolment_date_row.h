#pragma once

#include <QDate>
#include <QWidget>

class QLabel;
class QPushButton;

namespace client {

// The enrolment time row of the subject forms: "入组时间", the date in bold at
// `timePointSize`, and "选择日期", which picks a day up to `lastTime` (the group's or project's
// end, epoch ms; 0 without one) as pickEnrolmentDate does. UI thread.
class EnrolmentDateRow : public QWidget {
    Q_OBJECT
public:
    EnrolmentDateRow(qint64 time, qint64 lastTime, qreal timePointSize, QWidget* parent);

    QLabel* timeLabel() const { return _timeLabel; }
    QPushButton* dateButton() const { return _dateButton; }
    // Epoch ms.
    qint64 time() const { return _time; }
    // Sets the time to local midnight of `date`.
    void setDate(QDate date);
    void setLastTime(qint64 lastTime) { _lastTime = lastTime; }
    void chooseDate();

private:
    qint64 _time;
    qint64 _lastTime;
    QLabel* _timeLabel;
    QPushButton* _dateButton;
};

}  // namespace client
