// The follow-up phases and the examiner and subject navigation trees of the internal subject
// page.
#include <QLoggingCategory>
#include <QVariantMap>
#include <algorithm>

#include "client/config/global.h"
#include "client/data/project_api.h"
#include "client/screen/internal_subject.h"
#include "client/screen/subject/issued_tasks_block.h"
#include "client/screen/subject/nav_entry_view.h"
#include "client/stores/research_store.h"
#include "framework/config/application.h"
#include "framework/platform/owner_bound.h"
#include "framework/utils/date_utils.h"
#include "framework/widgets/dialogs.h"
#include "models/api/user_api.h"
#include "models/skill/skill_refs.h"
#include "models/user/user_quiz.h"
#include "models/user/user_summary.h"
#include "research/constants/research_phases.h"

Q_DECLARE_LOGGING_CATEGORY(lcInternalSubject)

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
        qCDebug(lcInternalSubject).noquote() << what << "(non-fatal):" << e.what();
        co_return std::nullopt;
    }
}

}  // namespace

qint64 InternalSubject::dataKindOf(qint64 flowType) {
    if (flowType == 3 || flowType == 4 || flowType == 8) return 1;
    if (flowType == 7) return 16;
    return 0;
}

QStringList InternalSubject::subjectPhases() const {
    return research::ResearchPhases::parse(_state.group ? _state.group->phases : QString());
}

QString InternalSubject::currentPhase() const {
    const QStringList phases = subjectPhases();
    return _state.currentPhaseIndex < phases.size() ? phases[_state.currentPhaseIndex]
                                                    : phases.first();
}

qint64 InternalSubject::phaseBaseTime() const {
    const auto& subject = _research->userSubject();
    if (!subject) return 0;
    const qint64 time = subject->baseTime >= 1     ? subject->baseTime
                        : subject->createTime >= 1 ? subject->createTime
                                                   : 0;
    if (time == 0) return 0;
    return framework::getSomeDayStart(QDateTime::fromMSecsSinceEpoch(time));
}

bool InternalSubject::hasData(const QList<models::UserQuizSimple>& quizzes,
                              const QList<models::UserSummarySimple>& summaries, qint64 nodeId) {
    return std::any_of(quizzes.begin(), quizzes.end(),
                       [nodeId](const auto& q) { return q.nodeId == nodeId; }) ||
           std::any_of(summaries.begin(), summaries.end(),
                       [nodeId](const auto& s) { return s.nodeId == nodeId; });
}

QList<framework::UserData> InternalSubject::queryUserDataList(
    const framework::NavContentNodeData& entry, const RecordList& records) const {
    QList<framework::UserData> out;
    if (!entry.jsonId) return out;
    const qint64 kind = dataKindOf(entry.flowType());
    const QString phase = currentPhase();
    QList<std::shared_ptr<const framework::UserData>> matching;
    for (const auto& record : records) {
        if (record->tableDataType() == kind && record->jsonId == *entry.jsonId &&
            recordPhase(*record) == phase) {
            matching.append(record);
        }
    }
    std::stable_sort(matching.begin(), matching.end(),
                     [](const auto& a, const auto& b) { return a->createTime > b->createTime; });
    for (const auto& record : matching) out.append(*record);
    return out;
}

void InternalSubject::queryRecords(bool researchTree) {
    const QList<framework::NavCategory>& categories =
        researchTree ? _state.researchCategories : _state.subjectCategories;
    framework::bindTo(
        this,
        framework::getIt().get<models::UserApi>()->querySimpleUserDataByJsonIds(
            _state.userId, _state.subjectId, _state.groupId,
            models::SkillRefs::fromCategories(categories)),
        [this, researchTree](const RecordList& records) {
            (researchTree ? _state.researchRecords : _state.subjectRecords) = records;
            rebuildTrees();
        },
        QStringLiteral("Subject records"));
}

void InternalSubject::refreshResearchSchedule() {
    if (!_state.researchCategories.isEmpty()) {
        queryRecords(true);
        return;
    }
    if (!_state.group || _state.group->researchNavId <= 0) return;
    const qint64 navId = _state.group->researchNavId;
    framework::bindTo(
        this,
        _projectApi->querySubjectDataSimple(_state.userId, _state.subjectId, _state.groupId, navId),
        [this, navId](const SubjectDataSimples& simples) {
            _state.researchQuizSimples = simples.quizList;
            _state.researchSummarySimples = simples.summaryList;
            rebuildTrees();
            framework::bindTo(
                this, _projectApi->queryResearchSchedule(navId),
                [this](const QList<framework::NavCategory>& categories) {
                    _state.researchCategories = categories;
                    rebuildTrees();
                    queryRecords(true);
                },
                QStringLiteral("Research schedule"));
        },
        QStringLiteral("Research data"));
}

void InternalSubject::refreshSubjectSchedule() {
    if (!_state.group || _state.group->subjectNavId < 1) {
        _state.scheduleLoaded = true;
        rebuildTrees();
        if (!_state.subjectCategories.isEmpty()) queryRecords(false);
        return;
    }
    refreshUserTask();
    const qint64 navId = _state.group->subjectNavId;
    // A failure of either call still ends the subject mode's waiting.
    framework::bindTo(
        this,
        valueOrNone(_projectApi->querySubjectDataSimple(_state.userId, _state.subjectId,
                                                        _state.groupId, navId),
                    QStringLiteral("Subject data")),
        [this, navId](const std::optional<SubjectDataSimples>& simples) {
            if (!simples) {
                _state.scheduleLoaded = true;
                rebuildTrees();
                return;
            }
            _state.subjectQuizSimples = simples->quizList;
            _state.subjectSummarySimples = simples->summaryList;
            rebuildTrees();
            framework::bindTo(
                this,
                valueOrNone(_projectApi->queryResearchSchedule(navId),
                            QStringLiteral("Subject schedule")),
                [this](const std::optional<QList<framework::NavCategory>>& categories) {
                    if (categories) _state.subjectCategories = *categories;
                    _state.scheduleLoaded = true;
                    rebuildTrees();
                    if (categories) queryRecords(false);
                },
                QStringLiteral("Subject schedule"));
        },
        QStringLiteral("Subject data"));
}

QList<NavEntryView::Category> InternalSubject::entryCategories(bool researchTree,
                                                               bool kiosk) const {
    const auto& categories = researchTree ? _state.researchCategories : _state.subjectCategories;
    const RecordList& records = researchTree ? _state.researchRecords : _state.subjectRecords;
    const auto& quizzes = researchTree ? _state.researchQuizSimples : _state.subjectQuizSimples;
    const auto& summaries =
        researchTree ? _state.researchSummarySimples : _state.subjectSummarySimples;
    // Only the subject tab outside the kiosk issues tasks; the others enter data.
    const bool issues = !researchTree && !kiosk;
    QList<NavEntryView::Category> out;
    for (const framework::NavCategory& category : categories) {
        NavEntryView::Category shown{.text = category.text, .entries = {}};
        for (const framework::NavContentNodeData& node : category.list) {
            const bool done = hasData(quizzes, summaries, node.nodeId);
            const QString action =
                issues ? (done ? QStringLiteral("再次下发") : QStringLiteral("下发任务"))
                       : (done ? QStringLiteral("再次录入") : QStringLiteral("开始录入"));
            shown.entries.append({node, action, queryUserDataList(node, records)});
        }
        out.append(shown);
    }
    return out;
}

void InternalSubject::rebuildTrees() {
    const QStringList phases = subjectPhases();
    if (_state.currentPhaseIndex >= phases.size()) _state.currentPhaseIndex = 0;
    const NavEntryView::Phases strip{
        .codes = phases, .current = _state.currentPhaseIndex, .baseTime = phaseBaseTime()};
    _researchView->setContent(strip, entryCategories(true, false));
    _subjectView->setContent(strip, entryCategories(false, false));
    rebuildSubjectMode(strip);
}

void InternalSubject::choosePhase(int index) {
    _state.currentPhaseIndex = index;
    rebuildTrees();
}

void InternalSubject::openEntry(const framework::NavContentNodeData& entry, bool subjectNav) {
    if (!allowQuiz()) {
        framework::Application::toast(QStringLiteral("您没有权限进行测验"));
        return;
    }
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

void InternalSubject::pushDataEntry(const DataEntryRoute& route) {
    // Back from the data entry page, the tab shows what was entered there.
    framework::bindTo(
        this, Global::push(route.path(), QVariantMap{{QStringLiteral("phase"), currentPhase()}}),
        [this](const QVariant&) { loadTabData(_state.currentTab); }, QStringLiteral("Data entry"));
}

void InternalSubject::showBreathTypeDialog() {
    // Either answer refuses: no breathing test runs from this page.
    framework::bindTo(
        this,
        framework::showConfirm(this, QStringLiteral("此次是测试还是正式实验?"),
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
