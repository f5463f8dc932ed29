#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QLabel;

#include "framework/models/user/user_info.h"
#include "framework/models/user/user_project.h"
#include "models/research/user_subject.h"
#include "research/models/research_member.h"
#include "research/widgets/research_card_frame.h"

namespace research {

// The cards of research work: each shows its record and calls back; none sends a request. The
// record is read at construction; the project and account cards can be given another, so a long
// list reuses them. UI thread.

// A research project: name, follow-up tag and description; its period, "编辑" (when
// `editable`) and "详情".
class ProjectCard : public ResearchCardFrame {
public:
    ProjectCard(const framework::UserProject& project, bool editable, std::function<void()> onEdit,
                std::function<void()> onDetail, QWidget* parent = nullptr);
    void setProject(const framework::UserProject& project, bool editable,
                    std::function<void()> onEdit, std::function<void()> onDetail);

    // "开放随访" (0 or absent), "主试随访" (1), "未知" (any other mode), with the tag colour.
    static std::pair<QString, QColor> dutyModeTag(std::optional<qint64> dutyMode);

private:
    void placeButtons(bool editable);

    QLabel* _name;
    QLabel* _tag;
    QLabel* _description;
    QLabel* _period;
    QWidget* _periodRow;
    QWidget* _edit = nullptr;  // only while editable
    QWidget* _detail = nullptr;
    std::function<void()> _onEdit;
    std::function<void()> _onDetail;
};

// A member of a project with "移除".
class MemberCard : public ResearchCardFrame {
public:
    MemberCard(const ResearchMember& member, std::function<void()> onRemove,
               QWidget* parent = nullptr);
};

// An account that may join a project, with "添加".
class UserCard : public ResearchCardFrame {
public:
    UserCard(const framework::UserInfo& user, std::function<void()> onAdd,
             QWidget* parent = nullptr);
    void setUser(const framework::UserInfo& user, std::function<void()> onAdd);
    // "添加" is disabled while an add waits for its answer.
    void setAddEnabled(bool enabled);
    QWidget* addButton() const { return _add; }

private:
    QLabel* _name;
    QLabel* _phone;
    QLabel* _created;
    QWidget* _add;
    std::function<void()> _onAdd;
};

// One day of a subject's activity row: present when the day's count is not 0.
struct ActivityDay {
    QString key;  // year % 100, two-digit month and day
    bool active = false;
    bool operator==(const ActivityDay&) const = default;
};

// A research subject: bindings, progress tags, the next visit (internal environment) or the
// invitation code, seven days of report and device activity and the action button.
class SubjectCard : public ResearchCardFrame {
public:
    struct Options {
        QString actionText;
        bool compact = false;  // no footer
        QColor background = Qt::white;
        bool ownSubject = false;
        std::optional<QString> phases;  // the group's phase list
    };

    SubjectCard(const models::UserSubject& subject, std::function<void()> onAction, Options options,
                QWidget* parent = nullptr);

    // The first phase date (enrolment + the phase's days) at or after `todayStart` (local
    // midnight, epoch ms); none without an enrolment time or when every phase lies before.
    // Without a valid phase the list is "0W".
    static std::optional<qint64> nextVisit(const models::UserSubject& subject,
                                           const std::optional<QString>& phases, qint64 todayStart);
    // The seven days of the usage list (six days ago first) with their activity in `counts`.
    static QList<ActivityDay> activityDays(const framework::UsageMap& counts,
                                           const QList<QString>& days);
    // Green from 80, orange from 50, red below.
    static QColor progressColor(qint64 progress);
};

}  // namespace research
