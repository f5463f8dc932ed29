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

class EnrolmentDateRow;

// The subject edit form, filled from the subject, in one of two variants. The internal subject
// page's: number, name, age, gender, remark, status, the read-only index and patient numbers,
// the referrer, the sampling assistant, guardian, caregiver and family fields. The general
// detail page's: number, name, age, gender, a required remark, status, the read-only bound user
// id and the phone number of a new account to bind. Both end with the enrolment date and
// "选择日期" (refused with a toast when `lastTime`, the group's or project's end in epoch ms,
// lies before now). Made once per opening of the popup. UI thread.
class SubjectEditForm : public QWidget {
    Q_OBJECT
public:
    enum class Variant { internal, general };

    SubjectEditForm(const models::UserSubject& subject, qint64 lastTime,
                    Variant variant = Variant::internal, QWidget* parent = nullptr);

    framework::FormBuilder* form() const { return _form; }
    QLabel* timeLabel() const;
    QPushButton* dateButton() const;
    qint64 enrolTime() const;
    void setEnrolDate(QDate date);

    // Saves and validates; when a field fails its message shows and nothing is returned. Else
    // the fields in form order (gender and status as integers), then "id", "baseTime" and
    // "autoCreateAccount".
    std::optional<framework::Json> requestBody(bool autoCreateAccount);

private:
    Variant _variant;
    qint64 _subjectId;
    framework::FormBuilder* _form;
    EnrolmentDateRow* _date;
};

}  // namespace client
