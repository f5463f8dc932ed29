#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "client/features/subject/nav_entry_view.h"
#include "client/features/subject/subject_page_services.h"
#include "framework/models/lobby/nav_category.h"
#include "framework/models/page_result.h"
#include "framework/models/user/user_task.h"
#include "models/research/research_group.h"
#include "models/user/user_quiz.h"
#include "models/user/user_summary.h"

class QWidget;

namespace client {

class IssuedTasksBlock;
struct DataEntryRoute;

// What the entry tabs know of the page's subject: its ids, its group, both navigation trees
// with their records and short results (one list per tree), and the first page of its tasks.
struct SubjectEntriesState {
    using RecordList = QList<std::shared_ptr<const framework::UserData>>;

    qint64 userId = -1;
    qint64 subjectId = -1;
    qint64 groupId = -1;
    // Unset until the page has looked it up, and when the project store lacks it.
    std::optional<models::ResearchGroup> group;
    QList<framework::NavCategory> researchCategories;
    QList<framework::NavCategory> subjectCategories;
    RecordList researchRecords;
    RecordList subjectRecords;
    QList<models::UserQuizSimple> researchQuizSimples;
    QList<models::UserSummarySimple> researchSummarySimples;
    QList<models::UserQuizSimple> subjectQuizSimples;
    QList<models::UserSummarySimple> subjectSummarySimples;
    int currentPhaseIndex = 0;
    // The subject tree has answered or failed once.
    bool scheduleLoaded = false;
    std::optional<framework::PageResult<framework::UserTask>> taskPage;
};

// The examiner and subject entry tabs of a subject page, on the research store's current
// subject: the research tree, whose entries open the data entry page, and the subject tree
// below the issued tasks, whose entries are issued to the subject's app as tasks. It owns both
// views and their loads: the research tree loads once and then only its records, the subject
// tree and the tasks on every refresh. Refusals of the server are toasted with its message; a
// page that needs a permission for questionnaires passes `mayRunQuiz`, refused with
// "您没有权限进行测验". Without `issues` (the user mode) no entry is issued and no task changes.
// It reads the research store and the project, user, subject and task clients of `services`;
// dialogs open over `page`, which owns this. UI thread.
class SubjectEntries : public QObject {
    Q_OBJECT
public:
    using RecordList = SubjectEntriesState::RecordList;

    struct Options {
        // The follow-up phase chips above both trees; records show only in the chosen phase.
        bool phased = true;
        bool issues = true;
        // Shown while no task is issued; empty hides the tasks block then.
        QString noTasksText;
        // The product the subject tree's records are asked for; -1 for any.
        qint64 subjectTreeProduct = -1;
        // Unset: everyone may run and issue questionnaires.
        std::function<bool()> mayRunQuiz;
    };

    SubjectEntries(QWidget* page, SubjectPageServices services, Options options);

    // The data kind of a flow type: 1 for 3, 4 and 8, 16 for 7, else 0.
    static qint64 dataKindOf(qint64 flowType);
    // The validity in milliseconds of a text of whole minutes: 0 for an empty text, none for
    // anything else than digits (a sign, a point, letters) or a value that overflows.
    static std::optional<qint64> aliveTimeOf(const QString& minutes);
    // Whether a short result or summary of the node exists.
    static bool hasData(const QList<models::UserQuizSimple>& quizzes,
                        const QList<models::UserSummarySimple>& summaries, qint64 nodeId);

    const SubjectEntriesState& state() const { return _state; }
    NavEntryView* researchView() const { return _researchView; }
    NavEntryView* subjectView() const { return _subjectView; }
    IssuedTasksBlock* issuedTasks() const { return _issuedTasks; }

    // The page's group lookup; the trees rebuild on the first phase.
    void setGroup(std::optional<models::ResearchGroup> group);
    // The group's phases ("0W" alone without a group); the chosen one; the day the phases count
    // from (the subject's base time, else its creation, at local midnight; 0 without either).
    QStringList subjectPhases() const;
    QString currentPhase() const;
    qint64 phaseBaseTime() const;
    void choosePhase(int index);
    // The records of the entry's data kind and JSON id (in the chosen phase when phased),
    // newest first.
    QList<framework::UserData> queryUserDataList(const framework::NavContentNodeData& entry,
                                                 const RecordList& records) const;
    // The entry cards of a tree; `kiosk` gives the subject tree the data entry labels.
    QList<NavEntryView::Category> categories(bool researchTree, bool kiosk) const;

    void refreshResearchSchedule();
    void refreshSubjectSchedule();
    void refreshUserTask();

    // A breathing entry asks and refuses; any other opens its data entry with the phase.
    void openEntry(const framework::NavContentNodeData& entry, bool subjectNav);
    void pushDataEntry(const DataEntryRoute& route);
    // The dialog that issues a subject-tree entry to the subject.
    void showIssueDialog(const framework::NavContentNodeData& entry);
    // 0 abandons the task, 2 enables it again; other statuses do nothing.
    void changeTaskStatus(const framework::UserTask& task, int status);
    void abandonAllTasks();
    void showTaskCalendar();

Q_SIGNALS:
    // The trees or the tasks changed; both views have been rebuilt.
    void changed();
    // Back from a data entry this opened.
    void dataEntryClosed();

private:
    bool refusesQuiz() const;
    void queryRecords(bool researchTree);
    void rebuild();
    void showBreathTypeDialog();
    void issue(const framework::NavContentNodeData& entry, qint64 executeType,
               const QString& validity, qint64 pushWithMsg);
    QString subjectName() const;

    QWidget* _page;
    Options _options;
    SubjectPageServices _services;
    SubjectEntriesState _state;
    IssuedTasksBlock* _issuedTasks;
    NavEntryView* _researchView;
    NavEntryView* _subjectView;
};

}  // namespace client
