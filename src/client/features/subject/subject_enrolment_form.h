#pragma once

#include <QDate>
#include <QList>
#include <QWidget>
#include <optional>

#include "framework/core/json/json.h"
#include "models/research/research_group.h"

class QLabel;
class QPushButton;

namespace framework {
class FormBuilder;
}

namespace client {

class EnrolmentDateRow;

// The enrolment form of the subject lists: the group (shown read-only on the screen's group, as
// that is the group sent), "编号", the name ("称呼" unless the context names it otherwise),
// "年龄", "性别", "手机号码", "备注" (optional unless the context requires it) and the enrolment
// time with "选择日期". Made once per opening of the dialog; `now` is the moment it opened and
// the enrolment time until a date is picked. UI thread.
class SubjectEnrolmentForm : public QWidget {
    Q_OBJECT
public:
    struct Context {
        QList<models::ResearchGroup> groups;  // the selected project's groups
        qint64 groupId = -1;                  // the screen's selected group
        qint64 lastTime = 0;  // the group's end, else the project's, else 0 (epoch ms)
        qint64 now = 0;
        QString nameLabel = QStringLiteral("称呼");
        bool remarkRequired = false;  // then 1 to 20 characters
    };
    explicit SubjectEnrolmentForm(Context context, QWidget* parent = nullptr);

    framework::FormBuilder* form() const { return _form; }
    QLabel* timeLabel() const;
    QPushButton* dateButton() const;
    qint64 baseTime() const;
    // Sets the enrolment time to local midnight of `date`.
    void setBaseDate(QDate date);
    // Another group of the same project becomes the one shown and sent; `lastTime` as in the
    // context.
    void setGroup(qint64 groupId, qint64 lastTime);

    // Saves and validates; when a field fails, its message shows under it and nothing is
    // returned. Otherwise the request body, keys in the wire order.
    std::optional<framework::Json> requestBody(qint64 language, bool autoCreateAccount);

    // "选择日期": toasts "项目组已结束,无法修改入组时间" when the last date lies before now,
    // else opens the date picker from now to the last date.
    void chooseDate();

private:
    Context _context;
    framework::FormBuilder* _form;
    EnrolmentDateRow* _date = nullptr;
};

}  // namespace client
