#include "client/features/subject/enrolment_date_row.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "client/features/subject/enrolment_date.h"

namespace client {

EnrolmentDateRow::EnrolmentDateRow(qint64 time, qint64 lastTime, qreal timePointSize,
                                   QWidget* parent)
    : QWidget(parent),
      _time(time),
      _lastTime(lastTime),
      _timeLabel(new QLabel(this)),
      _dateButton(new QPushButton(QStringLiteral("选择日期"), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("入组时间"), this));
    QFont font = _timeLabel->font();
    font.setBold(true);
    font.setPointSizeF(timePointSize);
    _timeLabel->setFont(font);
    row->addWidget(_timeLabel, 1);
    row->addWidget(_dateButton);
    connect(_dateButton, &QPushButton::clicked, this, &EnrolmentDateRow::chooseDate);
    _timeLabel->setText(enrolmentDateText(_time));
}

void EnrolmentDateRow::setDate(QDate date) {
    _time = date.startOfDay().toMSecsSinceEpoch();
    _timeLabel->setText(enrolmentDateText(_time));
}

void EnrolmentDateRow::chooseDate() {
    pickEnrolmentDate(this, _lastTime, _time, [this](QDate date) { setDate(date); });
}

}  // namespace client
