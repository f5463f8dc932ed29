#include "solution/data/solution_repository.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

#include "framework/core/errors.h"
#include "framework/data/network/drisk_dio_exception.h"
#include "solution/host/http_solution_transport.h"
#include "support/network_fixture.h"
#include "support/run_task.h"

namespace {

using framework::Json;
using testing_support::runTask;
using namespace solution;

// The repository over the application's client against the stand-in, logged in as demo.
class SolutionRepositoryTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        repository = std::make_unique<SolutionRepository>(
            std::make_shared<HttpSolutionTransport>(dioClient));
    }

    std::string lastBody(const char* path) const {
        const auto requests = server->requestsTo(QString::fromLatin1(path));
        return requests.isEmpty() ? std::string() : requests.last().body.dump();
    }

    template <class T>
    QString refusal(QCoro::Task<T> task) {
        try {
            runTask(std::move(task));
        } catch (const framework::DriskDioException& e) {
            return e.message().value_or(QString());
        }
        ADD_FAILURE() << "the call was not refused";
        return {};
    }

    CreateSnapshotRequest groupSnapshot() const {
        CreateSnapshotRequest request;
        request.solutionVersionId = QStringLiteral("sol-att@1.2.0");
        request.scope = SolutionBindingScope::group;
        request.projectId = 1;
        request.groupId = 7;
        request.timepoint = AssessmentTimepoint::t0;
        request.normStrategy = NormStrategy::specified;
        return request;
    }

    CreateBindingRequest bindingOf(const SolutionSnapshot& snapshot) const {
        CreateBindingRequest request;
        request.snapshotId = snapshot.snapshotId;
        request.projectId = snapshot.projectId;
        request.groupId = snapshot.groupId;
        request.timepoint = snapshot.timepoint;
        request.normStrategy = NormStrategy::specified;
        request.normProfileId = QStringLiteral("np-adult");
        request.auditReason = QStringLiteral("基线评估");
        return request;
    }

    std::unique_ptr<SolutionRepository> repository;
};

TEST_F(SolutionRepositoryTest, ListsTheLibraryInPagesAndSendsTheQueryInKeyOrder) {
    SolutionQuery query;
    query.current = 1;
    query.size = 12;
    query.keyword = QStringLiteral("  注意力 ");
    query.scene = QStringLiteral("research");
    const auto found = runTask(repository->listSolutions(query));
    EXPECT_EQ(lastBody("/workbench/queryDigitalSolutionPage"),
              R"({"current":1,"size":12,"keyword":"注意力","scene":"research"})");
    ASSERT_EQ(found.records.size(), 1);
    EXPECT_EQ(found.records[0].name, QStringLiteral("注意力评估方案"));

    query.keyword = QStringLiteral("   ");
    query.scene.reset();
    const auto all = runTask(repository->listSolutions(query));
    EXPECT_EQ(lastBody("/workbench/queryDigitalSolutionPage"), R"({"current":1,"size":12})");
    EXPECT_EQ(all.records.size(), 12);
    EXPECT_EQ(all.pageInfo, (SolutionPageInfo{1, 12, 25}));
}

TEST_F(SolutionRepositoryTest, ReadsEveryPageShape) {
    struct Case {
        const char* name;
        const char* body;
        qsizetype records;
        SolutionPageInfo page;
    };
    const Case cases[] = {
        {"records beside top-level paging",
         R"({"code":200,"errorMsg":null,"data":{"records":[{"reportId":"a"}],"current":2,"size":5,"total":6}})",
         1,
         {2, 5, 6}},
        {"nested page, empty records",
         R"({"code":200,"data":{"records":[],"page":{"current":3,"size":12,"total":30}}})",
         0,
         {3, 12, 30}},
        {"null result falls to records, a null record reads as blank",
         R"({"code":200,"data":{"result":null,"records":[{"reportId":"a"},null]}})",
         2,
         {1, 20, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->injectFault("/workbench/queryDigitalSolutionReports", {.body = QByteArray(c.body)});
        ReportQuery query;
        query.groupId = 7;
        const auto page = runTask(repository->listReports(query));
        EXPECT_EQ(page.records.size(), c.records);
        EXPECT_EQ(page.pageInfo, c.page);
    }
}

TEST_F(SolutionRepositoryTest, RefusesRepliesOfTheWrongShape) {
    server->injectFault("/workbench/queryDigitalSolutionPage",
                        {.body = QByteArray(R"({"code":200,"data":{"records":[null]}})")});
    EXPECT_THROW(runTask(repository->listSolutions({})), framework::FormatError);
    server->injectFault("/workbench/queryDigitalSolutionExecutions",
                        {.body = QByteArray(R"([{"sessionId":"c"}])")});
    ExecutionQuery executions;
    executions.groupId = 7;
    EXPECT_THROW(runTask(repository->listExecutions(executions)), framework::FormatError);
    server->injectFault("/workbench/queryDigitalSolutionReports",
                        {.body = QByteArray(R"({"code":200,"data":{"records":{"a":1}}})")});
    ReportQuery reports;
    reports.groupId = 7;
    EXPECT_THROW(runTask(repository->listReports(reports)), framework::JsonTypeError);
    server->injectFault("/workbench/queryDigitalSolutionDetail",
                        {.body = QByteArray(R"({"code":200,"data":[1]})")});
    try {
        runTask(repository->getSolutionDetail({QStringLiteral("sol-att"), std::nullopt}));
        ADD_FAILURE() << "a list detail was read";
    } catch (const framework::FormatError& e) {
        EXPECT_STREQ(e.what(), "Expected a map: [1]");
    }
}

TEST_F(SolutionRepositoryTest, ReadsTheDetailOfTheLatestOrANamedVersion) {
    const auto latest =
        runTask(repository->getSolutionDetail({QStringLiteral(" sol-att "), QStringLiteral(" ")}));
    EXPECT_EQ(lastBody("/workbench/queryDigitalSolutionDetail"), R"({"solutionId":"sol-att"})");
    EXPECT_EQ(latest.version, QStringLiteral("1.2.0"));
    ASSERT_EQ(latest.steps.size(), 3);
    EXPECT_EQ(latest.steps[2].estimatedMinutes, 45);
    EXPECT_EQ(latest.availableNormProfileIds, QStringList({"np-adult", "np-teen"}));

    runTask(repository->getSolutionDetail({QStringLiteral("sol-02"), QStringLiteral("1.0.0")}));
    EXPECT_EQ(lastBody("/workbench/queryDigitalSolutionDetail"),
              R"({"solutionId":"sol-02","version":"1.0.0"})");
    EXPECT_EQ(refusal(repository->getSolutionDetail({QStringLiteral("sol-06"), std::nullopt})),
              QStringLiteral("方案暂无发布版本"));
}

TEST_F(SolutionRepositoryTest, IssuesASnapshotToAGroupAndOpensOneSessionPerMember) {
    const SolutionSnapshot snapshot = runTask(repository->createSnapshot(groupSnapshot()));
    EXPECT_EQ(lastBody("/workbench/createDigitalSolutionSnapshot"),
              R"({"solutionVersionId":"sol-att@1.2.0","scope":"group","projectId":1,"groupId":7,)"
              R"("timepoint":"T0","normStrategy":"specified"})");
    EXPECT_EQ(snapshot.reportTemplateVersion, QStringLiteral("rt-1@3"));
    EXPECT_EQ(snapshot.qualityRuleVersion, QStringLiteral("qc-2025.1"));
    EXPECT_EQ(snapshot.steps.size(), 3);

    const SolutionBinding binding = runTask(repository->createBinding(bindingOf(snapshot)));
    EXPECT_EQ(lastBody("/workbench/bindDigitalSolution"),
              QStringLiteral(R"({"snapshotId":"%1","projectId":1,"groupId":7,"memberIds":[],)"
                             R"("timepoint":"T0","normStrategy":"specified",)"
                             R"("normProfileId":"np-adult","auditReason":"基线评估"})")
                  .arg(snapshot.snapshotId)
                  .toStdString());
    EXPECT_EQ(binding.status, SolutionBindingStatus::assigned);
    EXPECT_EQ(binding.snapshotId, snapshot.snapshotId);

    ExecutionQuery sessions;
    sessions.projectId = 1;
    sessions.groupId = 7;
    sessions.snapshotId = snapshot.snapshotId;
    sessions.current = 1;
    sessions.size = 100;
    const auto issued = runTask(repository->listExecutions(sessions));
    EXPECT_EQ(
        lastBody("/workbench/queryDigitalSolutionExecutions"),
        QStringLiteral(R"({"projectId":1,"groupId":7,"snapshotId":"%1","current":1,"size":100})")
            .arg(snapshot.snapshotId)
            .toStdString());
    ASSERT_EQ(issued.records.size(), 3);
    for (const ExecutionSession& s : issued.records) {
        EXPECT_EQ(s.status, ExecutionSessionStatus::pending);
        EXPECT_EQ(s.toolExecutions.size(), 3);
    }
}

TEST_F(SolutionRepositoryTest, IssuesToAWholeProjectOverItsEnabledGroups) {
    CreateSnapshotRequest request = groupSnapshot();
    request.scope = SolutionBindingScope::project;
    request.groupId.reset();
    const SolutionSnapshot snapshot = runTask(repository->createSnapshot(request));
    runTask(repository->createBinding(bindingOf(snapshot)));
    ExecutionQuery sessions;
    sessions.projectId = 1;
    sessions.snapshotId = snapshot.snapshotId;
    sessions.size = 100;
    // Groups 7, 10 and 8 are enabled (3 + 77 + 0 subjects); group 11 is not.
    EXPECT_EQ(runTask(repository->listExecutions(sessions)).records.size(), 80);
}

// The members the execution list names are the subjects the subject page lists in that group.
TEST_F(SolutionRepositoryTest, TheExecutionListNamesTheSubjectsOfEachGroup) {
    HttpSolutionTransport transport(dioClient);
    const auto shown = [](const QSet<QString>& members) {
        QStringList lines(members.begin(), members.end());
        lines.sort();
        return lines.join(u'\n').toStdString();
    };
    const auto subjectsOf = [&](qint64 groupId) {
        QSet<QString> out;
        const Json reply = runTask(transport.post(QStringLiteral("/workbench/querySubjectPage"),
                                                  Json{{"projectId", 1},
                                                       {"groupId", groupId},
                                                       {"current", 1},
                                                       {"size", 200},
                                                       {"keyword", ""},
                                                       {"researchId", 0},
                                                       {"quality", false}}));
        for (const Json& s : reply["data"]["result"]) {
            out.insert(QStringLiteral("%1 %2 %3")
                           .arg(s["id"].get<qint64>())
                           .arg(QString::fromStdString(s["name"].get<std::string>()),
                                QString::fromStdString(s["subjectNum"].get<std::string>())));
        }
        return shown(out);
    };
    const auto membersOf = [&](std::optional<QString> snapshotId) {
        QHash<qint64, QSet<QString>> out;
        ExecutionQuery query;
        query.projectId = 1;
        query.snapshotId = snapshotId;
        query.size = 100;
        for (const ExecutionSession& s : runTask(repository->listExecutions(query)).records) {
            out[s.groupId.value_or(-1)].insert(
                QStringLiteral("%1 %2 %3")
                    .arg(s.memberId ? QString::number(*s.memberId) : QStringLiteral("—"),
                         s.memberName, s.memberCode));
        }
        return out;
    };

    // The seeded sessions of 干预组.
    const QHash<qint64, QSet<QString>> seeded = membersOf(std::nullopt);
    ASSERT_TRUE(seeded.contains(7));
    EXPECT_EQ(shown(seeded.value(7)), subjectsOf(7));

    // A whole project's issue reaches every subject of its enabled groups, and no one else.
    CreateSnapshotRequest request = groupSnapshot();
    request.scope = SolutionBindingScope::project;
    request.groupId.reset();
    const SolutionSnapshot snapshot = runTask(repository->createSnapshot(request));
    runTask(repository->createBinding(bindingOf(snapshot)));
    const QHash<qint64, QSet<QString>> issued = membersOf(snapshot.snapshotId);
    for (qint64 group : {7, 10, 8}) {
        SCOPED_TRACE(group);
        EXPECT_EQ(shown(issued.value(group)), subjectsOf(group));
    }
    EXPECT_FALSE(issued.contains(11)) << "a disabled group";
}

TEST_F(SolutionRepositoryTest, TakesTheFirstOfABindingListAndRefusesAnEmptyOne) {
    const SolutionSnapshot snapshot = runTask(repository->createSnapshot(groupSnapshot()));
    server->injectFault(
        "/workbench/bindDigitalSolution",
        {.body = QByteArray(
             R"({"code":200,"data":[{"bindingId":"b-1","snapshotId":"s","status":"pending"},)"
             R"({"bindingId":"b-2","snapshotId":"s"}]})")});
    EXPECT_EQ(runTask(repository->createBinding(bindingOf(snapshot))).bindingId,
              QStringLiteral("b-1"));
    server->injectFault("/workbench/bindDigitalSolution", {.body = QByteArray("[]")});
    try {
        runTask(repository->createBinding(bindingOf(snapshot)));
        ADD_FAILURE() << "an empty binding list was read";
    } catch (const framework::StateError& e) {
        EXPECT_STREQ(e.what(), "Binding response is empty.");
    }
}

TEST_F(SolutionRepositoryTest, TheStandInRefusesWhatTheCallerMayNotIssue) {
    const SolutionSnapshot snapshot = runTask(repository->createSnapshot(groupSnapshot()));
    struct Case {
        const char* name;
        std::function<void(CreateBindingRequest&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"a group of another project", [](auto& r) { r.projectId = 2; }, "分组不属于该项目"},
        {"a project the snapshot is not of",
         [](auto& r) {
             r.projectId = 2;
             r.groupId.reset();
         },
         "快照不属于该项目"},
        {"a group outside the account's", [](auto& r) { r.groupId = 999; }, "分组不存在"},
        {"an unknown snapshot", [](auto& r) { r.snapshotId = QStringLiteral("snap-x"); },
         "快照不存在"},
        {"a blank reason", [](auto& r) { r.auditReason = QStringLiteral("  "); }, "请填写下发原因"},
        {"a timepoint not offered", [](auto& r) { r.timepoint = AssessmentTimepoint::t3; },
         "时间点与快照不一致"},
        {"a norm profile not offered",
         [](auto& r) { r.normProfileId = QStringLiteral("np-child"); }, "该版本不提供此常模"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreateBindingRequest request = bindingOf(snapshot);
        c.change(request);
        EXPECT_EQ(refusal(repository->createBinding(request)), QString::fromUtf8(c.message));
    }
    runTask(repository->createBinding(bindingOf(snapshot)));
    EXPECT_EQ(refusal(repository->createBinding(bindingOf(snapshot))),
              QStringLiteral("该快照已下发到此对象"));

    CreateSnapshotRequest foreign = groupSnapshot();
    foreign.projectId = 99;
    EXPECT_EQ(refusal(repository->createSnapshot(foreign)), QStringLiteral("项目不存在"));
    CreateSnapshotRequest mixed = groupSnapshot();
    mixed.projectId = 2;
    EXPECT_EQ(refusal(repository->createSnapshot(mixed)), QStringLiteral("分组不属于该项目"));
    CreateSnapshotRequest late = groupSnapshot();
    late.timepoint = AssessmentTimepoint::t3;
    EXPECT_EQ(refusal(repository->createSnapshot(late)), QStringLiteral("该版本不支持此时间点"));
}

TEST_F(SolutionRepositoryTest, TheExpertAccountMayNotIssue) {
    loginAs(server->settings().expertPhone, server->settings().expertPassword);
    EXPECT_EQ(refusal(repository->createSnapshot(groupSnapshot())),
              QStringLiteral("没有下发方案的权限"));
}

TEST_F(SolutionRepositoryTest, ReadsQualityInBothShapes) {
    QualityQuery query;
    query.scope = QualityScope::unknown;
    query.groupId = 7;
    query.sessionId = QStringLiteral(" ses-001 ");
    const auto one = runTask(repository->listQuality(query));
    EXPECT_EQ(lastBody("/workbench/queryDigitalSolutionQuality"),
              R"({"scope":"unknown","groupId":7,"sessionId":"ses-001"})");
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].ruleVersion, QStringLiteral("qc-2025.1"));

    server->injectFault(
        "/workbench/queryDigitalSolutionQuality",
        {.body = QByteArray(R"([{"qualityId":"q","targetId":"t","calculatedAt":0},)"
                            R"({"qualityId":"r","targetId":"u","calculatedAt":1}])")});
    EXPECT_EQ(runTask(repository->listQuality(query)).size(), 2);
    server->injectFault("/workbench/queryDigitalSolutionQuality",
                        {.body = QByteArray(R"({"code":200,"data":{"total":3}})")});
    EXPECT_TRUE(runTask(repository->listQuality(query)).isEmpty());
}

TEST_F(SolutionRepositoryTest, ReadsReportsWithTheirFiltersAndTheLongitudinalAnalysis) {
    ReportQuery query;
    query.projectId = 1;
    query.groupId = 7;
    query.current = 1;
    query.size = 20;
    query.status = ReportStatus::unknown;
    const auto first = runTask(repository->listReports(query));
    EXPECT_EQ(lastBody("/workbench/queryDigitalSolutionReports"),
              R"({"projectId":1,"groupId":7,"current":1,"size":20})");
    EXPECT_EQ(first.records.size(), 20);
    EXPECT_EQ(first.pageInfo.total, 41);
    ASSERT_EQ(first.records[0].dimensions.size(), 2);
    EXPECT_DOUBLE_EQ(*first.records[0].dimensions[0].standardScore, 52.34);

    query.status = ReportStatus::uninterpretable;
    query.keyword = QStringLiteral("注意力");
    const auto uninterpretable = runTask(repository->listReports(query));
    EXPECT_EQ(lastBody("/workbench/queryDigitalSolutionReports"),
              R"({"projectId":1,"groupId":7,"current":1,"size":20,"status":"uninterpretable",)"
              R"("keyword":"注意力"})");
    ASSERT_FALSE(uninterpretable.records.isEmpty());
    EXPECT_FALSE(uninterpretable.records[0].unmatchedNormReasons.isEmpty());

    LongitudinalQuery longitudinal;
    longitudinal.groupId = 7;
    longitudinal.solutionId = QStringLiteral("sol-att");
    longitudinal.timepoints = {AssessmentTimepoint::t0, AssessmentTimepoint::unknown,
                               AssessmentTimepoint::t2};
    const auto analysis = runTask(repository->getLongitudinal(longitudinal));
    EXPECT_EQ(lastBody("/workbench/queryDigitalSolutionLongitudinal"),
              R"({"groupId":7,"solutionId":"sol-att","timepoints":["T0","T2"]})");
    EXPECT_EQ(analysis.comparability, LongitudinalComparability::comparable);
    EXPECT_EQ(analysis.measures.size(), 2);
}

TEST_F(SolutionRepositoryTest, RuntimeListsStayInsideTheCallersProjects) {
    ExecutionQuery foreign;
    foreign.projectId = 99;
    EXPECT_EQ(refusal(repository->listExecutions(foreign)), QStringLiteral("项目不存在"));
    ExecutionQuery unscoped;
    EXPECT_EQ(refusal(repository->listExecutions(unscoped)), QStringLiteral("请选择项目"));
    ExecutionQuery otherSnapshot;
    otherSnapshot.projectId = 2;
    otherSnapshot.snapshotId = QStringLiteral("snap-seed-1");
    EXPECT_EQ(refusal(repository->listExecutions(otherSnapshot)), QStringLiteral("快照不存在"));
}

}  // namespace
