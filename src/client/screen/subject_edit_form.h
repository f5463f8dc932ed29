#pragma once

#include <QDate>
#include <QWidget>
#include <optional>

#include "framework/core/json/json.h"
#include "models/research/user_subject.h"

class QLabel;
class QPushButton;

namespace framework {
class FormBuilder;
}

namespace client {

// The edit form of the internal subject page, filled from the subject: number, name, age,
// gender, remark, status, the read-only index and patient numbers, the referrer, the sampling
// assistant, guardian, caregiver and family fields, and the enrolment date with "选择日期"
// (refused with a toast when `lastTime`, the group's or project's end in epoch ms, lies before
// now). Made once per opening of the popup. UI thread.
class SubjectEditForm : public QWidget {
    Q_OBJECT
public:
    SubjectEditForm(const models::UserSubject& subject, qint64 lastTime, QWidget* parent = nullptr);

    framework::FormBuilder* form() const { return _form; }
    QLabel* timeLabel() const { return _timeLabel; }
    QPushButton* dateButton() const { return _dateButton; }
    qint64 enrolTime() const { return _enrolTime; }
    void setEnrolDate(QDate date);

    // Saves and validates; when a field fails its message shows and nothing is returned. Else
    // the fields in form order (gender and status as integers), then "id", "baseTime" and
    // "autoCreateAccount".
    std::optional<framework::Json> requestBody(bool autoCreateAccount);

private:
    void chooseDate();
    void showTime();

    qint64 _subjectId;
    qint64 _lastTime;
    qint64 _enrolTime;
    framework::FormBuilder* _form;
    QLabel* _timeLabel;
    QPushButton* _dateButton;
};

}  // namespace client
