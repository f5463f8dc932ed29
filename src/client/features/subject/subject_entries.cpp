// The navigation trees of the entry tabs: loads, phases, records and opening an entry.
#include "client/features/subject/subject_entries.h"

#include <QLoggingCategory>
#include <QVariantMap>
#include <QWidget>
#include <algorithm>

#include "client/data/models/subject_data_simples.h"
#include "client/data/project_api.h"
#include "client/data/stores/research_store.h"
#include "client/features/common/global.h"
#include "client/features/subject/data_entry_route.h"
#include "client/features/subject/issued_tasks_block.h"
#include "framework/config/application.h"
#include "framework/platform/owner_bound.h"
#include "framework/utils/date_utils.h"
#include "framework/widgets/dialogs.h"
#include "models/api/user_api.h"
#include "models/skill/skill_refs.h"
#include "research/constants/research_phases.h"

Q_LOGGING_CATEGORY(lcSubjectEntries, "client.subjectentries")

namespace client {

namespace {

// The follow-up phase a record belongs to; "0W" for records without one.
QString recordPhase(const framework::UserData& record) {
    if (const auto* quiz = dynamic_cast<const models::UserQuiz*>(&record)) return quiz->phase;
    if (const auto* summary = dynamic_cast<const models::UserSummary*>(&record)) {
        return summary->phase;
    }
    return QStringLiteral("0W");
}

// The task's value, or none when it failed (the API layer has reported it).
template <class T>
QCoro::Task<std::optional<T>> valueOrNone(QCoro::Task<T> task, QString what) {
    try {
        T value = co_await std::move(task);
        co_return std::optional<T>(std::move(value));
    } catch (const std::exception& e) {
        qCDebug(lcSubjectEntries).noquote() << what << "(non-fatal):" << e.what();
        co_return std::nullopt;
    }
}

}  // namespace

SubjectEntries::SubjectEntries(QWidget* page, SubjectPageServices services, Options options)
    : QObject(page),
      _page(page),
      _options(std::move(options)),
      _services(std::move(services)),
      _issuedTasks(new IssuedTasksBlock(!_options.issues)),
      _researchView(new NavEntryView(nullptr, _options.phased)),
      _subjectView(new NavEntryView(_issuedTasks, _options.phased)) {
    if (const auto& subject = _services.research->userSubject()) {
        _state.userId = subject->userId;
        _state.subjectId = subject->id;
        _state.groupId = subject->groupId;
    }
    _issuedTasks->setEmptyText(_options.noTasksText);
    connect(_researchView, &NavEntryView::phaseChosen, this, &SubjectEntries::choosePhase);
    connect(_subjectView, &NavEntryView::phaseChosen, this, &SubjectEntries::choosePhase);
    connect(_researchView, &NavEntryView::entryTapped, this,
            [this](const framework::NavContentNodeData& entry) { openEntry(entry, false); });
    if (_options.issues) {
        connect(_subjectView, &NavEntryView::entryTapped, this, &SubjectEntries::showIssueDialog);
        connect(_issuedTasks, &IssuedTasksBlock::statusRequested, this,
                &SubjectEntries::changeTaskStatus);
        connect(_issuedTasks, &IssuedTasksBlock::abandonAllRequested, this,
                &SubjectEntries::abandonAllTasks);
    }
    connect(_issuedTasks, &IssuedTasksBlock::calendarRequested, this,
            &SubjectEntries::showTaskCalendar);
    _issuedTasks->setTaskPage(_state.taskPage);
    rebuild();
}

qint64 SubjectEntries::dataKindOf(qint64 flowType) {
    if (flowType == 3 || flowType == 4 || flowType == 8) return 1;
    if (flowType == 7) return 16;
    return 0;
}

bool SubjectEntries::hasData(const QList<models::UserQuizSimple>& quizzes,
                             const QList<models::UserSummarySimple>& summaries, qint64 nodeId) {
    return std::any_of(quizzes.begin(), quizzes.end(),
                       [nodeId](const auto& q) { return q.nodeId == nodeId; }) ||
           std::any_of(summaries.begin(), summaries.end(),
                       [nodeId](const auto& s) { return s.nodeId == nodeId; });
}

void SubjectEntries::setGroup(std::optional<models::ResearchGroup> group) {
    _state.group = std::move(group);
    _state.currentPhaseIndex = 0;
    rebuild();
}

QStringList SubjectEntries::subjectPhases() const {
    return research::ResearchPhases::parse(_state.group ? _state.group->phases : QString());
}

QString SubjectEntries::currentPhase() const {
    const QStringList phases = subjectPhases();
    return _state.currentPhaseIndex < phases.size() ? phases[_state.currentPhaseIndex]
                                                    : phases.first();
}

qint64 SubjectEntries::phaseBaseTime() const {
    const auto& subject = _services.research->userSubject();
    if (!subject) return 0;
    const qint64 time = subject->baseTime >= 1     ? subject->baseTime
                        : subject->createTime >= 1 ? subject->createTime
                                                   : 0;
    if (time == 0) return 0;
    return framework::getSomeDayStart(QDateTime::fromMSecsSinceEpoch(time));
}

void SubjectEntries::choosePhase(int index) {
    _state.currentPhaseIndex = index;
    rebuild();
}

QList<framework::UserData> SubjectEntries::queryUserDataList(
    const framework::NavContentNodeData& entry, const RecordList& records) const {
    QList<framework::UserData> out;
    if (!entry.jsonId) return out;
    const qint64 kind = dataKindOf(entry.flowType());
    const QString phase = currentPhase();
    QList<std::shared_ptr<const framework::UserData>> matching;
    for (const auto& record : records) {
        if (record->tableDataType() == kind && record->jsonId == *entry.jsonId &&
            (!_options.phased || recordPhase(*record) == phase)) {
            matching.append(record);
        }
    }
    std::stable_sort(matching.begin(), matching.end(),
                     [](const auto& a, const auto& b) { return a->createTime > b->createTime; });
    for (const auto& record : matching) out.append(*record);
    return out;
}

void SubjectEntries::queryRecords(bool researchTree) {
    const QList<framework::NavCategory>& categories =
        researchTree ? _state.researchCategories : _state.subjectCategories;
    framework::bindTo(
        this,
        _services.userApi->querySimpleUserDataByJsonIds(
            _state.userId, _state.subjectId, _state.groupId,
            models::SkillRefs::fromCategories(categories),
            researchTree ? -1 : _options.subjectTreeProduct),
        [this, researchTree](const RecordList& records) {
            (researchTree ? _state.researchRecords : _state.subjectRecords) = records;
            rebuild();
        },
        QStringLiteral("Subject records"));
}

void SubjectEntries::refreshResearchSchedule() {
    if (!_state.researchCategories.isEmpty()) {
        queryRecords(true);
        return;
    }
    if (!_state.group || _state.group->researchNavId <= 0) return;
    const qint64 navId = _state.group->researchNavId;
    framework::bindTo(
        this,
        _services.projectApi->querySubjectDataSimple(_state.userId, _state.subjectId,
                                                     _state.groupId, navId),
        [this, navId](const SubjectDataSimples& simples) {
            _state.researchQuizSimples = simples.quizList;
            _state.researchSummarySimples = simples.summaryList;
            rebuild();
            framework::bindTo(
                this, _services.projectApi->queryResearchSchedule(navId),
                [this](const QList<framework::NavCategory>& categories) {
                    _state.researchCategories = categories;
                    rebuild();
                    queryRecords(true);
                },
                QStringLiteral("Research schedule"));
        },
        QStringLiteral("Research data"));
}

void SubjectEntries::refreshSubjectSchedule() {
    if (!_state.group || _state.group->subjectNavId < 1) {
        _state.scheduleLoaded = true;
        rebuild();
        if (!_state.subjectCategories.isEmpty()) queryRecords(false);
        return;
    }
    refreshUserTask();
    const qint64 navId = _state.group->subjectNavId;
    // A failure of either call still ends the waiting of a view that shows the tree.
    framework::bindTo(
        this,
        valueOrNone(_services.projectApi->querySubjectDataSimple(_state.userId, _state.subjectId,
                                                                 _state.groupId, navId),
                    QStringLiteral("Subject data")),
        [this, navId](const std::optional<SubjectDataSimples>& simples) {
            if (!simples) {
                _state.scheduleLoaded = true;
                rebuild();
                return;
            }
            _state.subjectQuizSimples = simples->quizList;
            _state.subjectSummarySimples = simples->summaryList;
            rebuild();
            framework::bindTo(
                this,
                valueOrNone(_services.projectApi->queryResearchSchedule(navId),
                            QStringLiteral("Subject schedule")),
                [this](const std::optional<QList<framework::NavCategory>>& categories) {
                    if (categories) _state.subjectCategories = *categories;
                    _state.scheduleLoaded = true;
                    rebuild();
                    if (categories) queryRecords(false);
                },
                QStringLiteral("Subject schedule"));
        },
        QStringLiteral("Subject data"));
}

QList<NavEntryView::Category> SubjectEntries::categories(bool researchTree, bool kiosk) const {
    const auto& trees = researchTree ? _state.researchCategories : _state.subjectCategories;
    const RecordList& records = researchTree ? _state.researchRecords : _state.subjectRecords;
    const auto& quizzes = researchTree ? _state.researchQuizSimples : _state.subjectQuizSimples;
    const auto& summaries =
        researchTree ? _state.researchSummarySimples : _state.subjectSummarySimples;
    // The subject tree outside a kiosk issues tasks, and offers nothing where none may be
    // issued; the others enter data.
    const bool enters = researchTree || kiosk;
    QList<NavEntryView::Category> out;
    for (const framework::NavCategory& category : trees) {
        NavEntryView::Category shown{.text = category.text, .entries = {}};
        for (const framework::NavContentNodeData& node : category.list) {
            const bool done = hasData(quizzes, summaries, node.nodeId);
            QString action;
            if (enters) {
                action = done ? QStringLiteral("再次录入") : QStringLiteral("开始录入");
            } else if (_options.issues) {
                action = done ? QStringLiteral("再次下发") : QStringLiteral("下发任务");
            }
            shown.entries.append({node, action, queryUserDataList(node, records)});
        }
        out.append(shown);
    }
    return out;
}

void SubjectEntries::rebuild() {
    const QStringList phases = subjectPhases();
    if (_state.currentPhaseIndex >= phases.size()) _state.currentPhaseIndex = 0;
    const NavEntryView::Phases strip{
        .codes = phases, .current = _state.currentPhaseIndex, .baseTime = phaseBaseTime()};
    _researchView->setContent(strip, categories(true, false));
    _subjectView->setContent(strip, categories(false, false));
    Q_EMIT changed();
}

bool SubjectEntries::refusesQuiz() const {
    if (!_options.mayRunQuiz || _options.mayRunQuiz()) return false;
    framework::Application::toast(QStringLiteral("您没有权限进行测验"));
    return true;
}

void SubjectEntries::openEntry(const framework::NavContentNodeData& entry, bool subjectNav) {
    if (refusesQuiz()) return;
    if (entry.contentType.value_or(0) == 10) {
        showBreathTypeDialog();
        return;
    }
    const DataEntryRoute route{.tableType = entry.tableType.value_or(0),
                               .jsonId = entry.jsonId.value_or(-1),
                               .targetId = _state.userId,
                               .parentId = _state.group ? (subjectNav ? _state.group->subjectNavId
                                                                      : _state.group->researchNavId)
                                                        : -1,
                               .groupId = _state.group ? _state.group->id : _state.groupId,
                               .nodeId = entry.nodeId,
                               .twinId = _state.subjectId};
    pushDataEntry(route);
}

void SubjectEntries::pushDataEntry(const DataEntryRoute& route) {
    framework::bindTo(
        this, Global::push(route.path(), QVariantMap{{QStringLiteral("phase"), currentPhase()}}),
        [this](const QVariant&) { Q_EMIT dataEntryClosed(); }, QStringLiteral("Data entry"));
}

void SubjectEntries::showBreathTypeDialog() {
    // Either answer refuses: no breathing test runs from these pages.
    framework::bindTo(
        this,
        framework::showConfirm(_page, QStringLiteral("此次是测试还是正式实验?"),
                               {.cancelButtonText = QStringLiteral("测试一下"),
                                .confirmButtonText = QStringLiteral("正式开始")}),
        [](std::optional<bool> answer) {
            if (answer) {
                framework::Application::toast(
                    QStringLiteral("您的设备暂时不支持测验流程,无法连接硬件设备"));
            }
        },
        QStringLiteral("Breathing entry"));
}

}  // namespace client
