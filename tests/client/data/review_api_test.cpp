#include <gtest/gtest.h>

#include <QtGlobal>

#include "client/data/compare_api.h"
#include "client/data/research_api.h"
#include "client/data/scoring_api.h"
#include "client/data/tagging_api.h"
#include "client/data/task_board_api.h"
#include "devserver/endpoints/json_record_store.h"
#include "devserver/endpoints/review_fixtures.h"
#include "models/api/api_test_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using framework::Json;
using models_test::messageOf;
using testing_support::runTask;

class ReviewApiTest : public models_test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        login();
        scoring = std::make_shared<client::ScoringApi>(dioClient);
        research = std::make_shared<client::ResearchApi>(dioClient);
        compare = std::make_shared<client::CompareApi>(dioClient);
        tagging = std::make_shared<client::TaggingApi>(dioClient);
    }

    std::string bodyOf(const QString& path) const { return lastBodyText(path).toStdString(); }

    // The id of the first stored record of a kind that belongs to the other account.
    qint64 foreignId(const char* kind) {
        devserver::JsonRecordStore store(server->database(), QString::fromLatin1(kind));
        for (const Json& r : store.all()) {
            if (r["userId"] == devserver::review::kOtherAccountId) return r["id"].get<qint64>();
        }
        ADD_FAILURE() << "no foreign record of " << kind;
        return -1;
    }

    client::DwdScoringListRequest chiefComplaint() const {
        return {.empi = QStringLiteral("E1001"),
                .jsonId = -1,
                .flowType = 39,
                .tableId = devserver::review::kDemoAdmissionId,
                .tableType = 12,
                .tableProp = QStringLiteral("chiefComplaint")};
    }

    std::shared_ptr<client::ScoringApi> scoring;
    std::shared_ptr<client::ResearchApi> research;
    std::shared_ptr<client::CompareApi> compare;
    std::shared_ptr<client::TaggingApi> tagging;
};

TEST_F(ReviewApiTest, TheScoringConfigurationComesInTheServersOrder) {
    const auto config = runTask(scoring->queryScoringConfig());
    QStringList props;
    for (const auto& [prop, dims] : config.entries()) props.append(prop);
    EXPECT_EQ(props, QStringList({"chiefComplaint", "hisPresent", "hisPast"}));
    const auto& items = config.find(QStringLiteral("chiefComplaint"))->first().items;
    EXPECT_TRUE(items[0].required);
    EXPECT_EQ(items[1].score, 2.0);
    EXPECT_EQ(items[1].result, -1) << "not scored yet";

    qputenv("DEVSERVER_SCORING_CONFIG_NO_REQUIRED", "1");
    const auto thrown = failure(scoring->queryScoringConfig());
    qunsetenv("DEVSERVER_SCORING_CONFIG_NO_REQUIRED");
    EXPECT_TRUE(messageOf(thrown).contains("required")) << messageOf(thrown).toStdString();
}

TEST_F(ReviewApiTest, ExpertScoringsCollectPassagesAndLoseThemAgain) {
    client::DwdManualUpdateRequest save{.empi = QStringLiteral("E1001"),
                                        .jsonId = -1,
                                        .flowType = 39,
                                        .tableId = devserver::review::kDemoAdmissionId,
                                        .tableType = 12,
                                        .tableProp = QStringLiteral("hisPast"),
                                        .dimIndex = 0,
                                        .itemIndex = 0,
                                        .input = QStringLiteral("既往体健"),
                                        .output = QStringLiteral("是否记录既往疾病"),
                                        .score = -1};
    auto saved = runTask(research->recordScoring(save));
    EXPECT_EQ(bodyOf("/workbench/recordScoring"),
              R"({"empi":"E1001","jsonId":-1,"flowType":39,"tableId":1001,"tableType":12,)"
              R"("tableProp":"hisPast","dimIndex":0,"itemIndex":0,"input":"既往体健",)"
              R"("output":"是否记录既往疾病","score":-1.0})");
    EXPECT_EQ(saved.score, -1);
    save.score = 1;
    save.input = QStringLiteral("否认高血压");
    saved = runTask(research->recordScoring(save));
    EXPECT_EQ(saved.score, 1.0);
    EXPECT_EQ(saved.inputs, QList<QString>({"既往体健", "否认高血压"}));
    EXPECT_EQ(saved.key(), "hisPast-0-0");

    const auto trimmed = runTask(scoring->scoringInputDelete(saved.id, QStringLiteral("既往体健")));
    EXPECT_EQ(bodyOf("/workbench/scoringInputDelete"),
              QStringLiteral(R"({"id":%1,"input":"既往体健"})").arg(saved.id).toStdString());
    EXPECT_EQ(trimmed.inputs, QList<QString>({"否认高血压"}));

    auto request = chiefComplaint();
    request.tableProp = QStringLiteral("hisPast");
    ASSERT_EQ(runTask(research->recordScoringListSimple(request)).size(), 1);
    EXPECT_EQ(runTask(research->scoringManualDelete({saved.id})), 1);
    EXPECT_TRUE(runTask(research->recordScoringList(request)).isEmpty());
}

TEST_F(ReviewApiTest, ModelScoringsAndTheHistoryPageDecode) {
    const auto automatic = runTask(research->autoScoringList(chiefComplaint()));
    ASSERT_EQ(automatic.size(), 1);
    EXPECT_EQ(automatic[0].score, 2) << "2.7 truncated";
    EXPECT_TRUE(runTask(research->recordScoringList(chiefComplaint())).isEmpty())
        << "the other account's scoring of the record is not listed";

    const auto first = runTask(scoring->recordScoringPage(1));
    EXPECT_EQ(bodyOf("/workbench/recordScoringPage"), R"({"current":1,"size":200,"jsonId":-1})");
    EXPECT_EQ(first.page.total, 201);
    ASSERT_TRUE(first.result);
    EXPECT_EQ(first.result->size(), 200);
    EXPECT_EQ(runTask(scoring->recordScoringPage(2)).result->size(), 1);
}

TEST_F(ReviewApiTest, RecordsOfAnotherAccountAreRefusedById) {
    const qint64 scoringId = foreignId("review_scoring_manual");
    const qint64 inquiryId = foreignId("review_inquiry");
    const struct {
        const char* name;
        std::function<QCoro::Task<qint64>()> call;
    } cases[] = {
        {"scoring delete", [&] { return research->scoringManualDelete({scoringId}); }},
        {"input delete",
         [&]() -> QCoro::Task<qint64> {
             co_return (co_await scoring->scoringInputDelete(scoringId, QStringLiteral("x"))).id;
         }},
        {"inquiry update",
         [&] {
             return research->recordInquiryUpdate({inquiryId, QString(), QString()});
         }},
        {"inquiry delete", [&] { return research->recordInquiryDelete({inquiryId}); }},
        {"patient code", [&] { return research->updatePatientCode(9, QStringLiteral("F1")); }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(messageOf(failure(c.call())), "无权操作该记录") << c.name;
    }
    EXPECT_EQ(messageOf(failure(research->queryAdmissionRecord(QStringLiteral("9001")))),
              "无权操作该记录");
}

TEST_F(ReviewApiTest, PatientsAdmissionsAndInquiriesOfTheDemoHospital) {
    const auto all = runTask(research->queryPatientPage({}));
    EXPECT_EQ(all.page.total, 4) << "the other account's patient is not listed";
    const auto none = runTask(research->queryPatientPage({.name = QStringLiteral("无此人")}));
    EXPECT_TRUE(none.result->isEmpty());

    const auto rated = runTask(research->patientRating(QStringLiteral("E1002"), 5));
    EXPECT_EQ(rated.stars, 5);
    EXPECT_EQ(runTask(research->updatePatientCode(rated.id, QStringLiteral("F41.9"))), 1);
    const auto detail = runTask(research->patientDetail(QStringLiteral("E1002"), 2001));
    EXPECT_EQ(detail.info.stars, 5) << "kept";
    EXPECT_EQ(detail.info.diagnosisCode, "F41.9");
    EXPECT_EQ(detail.admissions.size(), 12);

    const auto record = runTask(research->queryAdmissionRecord(QStringLiteral("1001")));
    EXPECT_EQ(record.info.empi, "E1001");
    EXPECT_EQ(record.admission.props().size(), 14) << "every section";
    ASSERT_TRUE(record.admission.taskBoards);
    QList<qint64> types;
    for (const auto& board : *record.admission.taskBoards) types.append(board.type);
    EXPECT_EQ(types, QList<qint64>({1, 2, 3, 9}));

    const auto scoringTasks = runTask(research->queryAdmissionPage(1, true, false, true));
    EXPECT_GT(scoringTasks.page.total, 0);
    for (const auto& a : *scoringTasks.result)
        EXPECT_TRUE(a.taskBoards && !a.taskBoards->isEmpty());
    EXPECT_EQ(runTask(research->queryAdmissionPage(3)).page.total, 45);

    const auto query = client::DwdRecordInquiryQuery::of(QStringLiteral("E1001"), 39, -1,
                                                         devserver::review::kDemoAdmissionId, 12);
    auto inquiries = runTask(research->recordInquiryPage(query));
    ASSERT_EQ(inquiries.result->size(), 3);
    EXPECT_EQ(inquiries.result->first().score, 3) << "3.0 read as 3";
    const qint64 saved = runTask(research->recordInquirySave(
        {.empi = QStringLiteral("E1001"),
         .jsonId = -1,
         .flowType = 39,
         .tableId = devserver::review::kDemoAdmissionId,
         .tableType = 12,
         .tableProp = QStringLiteral("hisPresent"),
         .code = QStringLiteral("F32.1"),
         .input = QStringLiteral("入睡困难"),
         .prompts = {{QStringLiteral("user"), QStringLiteral("睡不着"), {}, {}}}}));
    EXPECT_EQ(
        runTask(research->recordInquiryUpdate({saved, QStringLiteral("i"), QStringLiteral("o")})),
        1);
    inquiries = runTask(research->recordInquiryPage(query));
    EXPECT_EQ(inquiries.result->last().output, "o");
    EXPECT_EQ(runTask(research->recordInquiryDelete({saved})), 1);
}

TEST_F(ReviewApiTest, ComparisonDatasetsSettingsAndCompletions) {
    const auto datasets = runTask(compare->queryCompareDatasets(3101));
    ASSERT_EQ(datasets.size(), 3);
    EXPECT_EQ(datasets[0].code, "ds-summary");
    EXPECT_TRUE(runTask(compare->queryCompareDatasets(1)).isEmpty());
    const auto settings = runTask(compare->queryCompareData(3101, datasets[0].nodeId));
    EXPECT_EQ(settings.temperature, 1.0);
    EXPECT_EQ(settings.models.size(), 3);
    failure(compare->queryCompareData(3101, 999));

    const auto page = runTask(tagging->queryCompletions(QStringLiteral("ds-summary"), 1,
                                                        devserver::review::kDemoAdmissionId, 12));
    EXPECT_EQ(bodyOf("/workbench/gptCompletionsPage"),
              R"({"size":9,"current":1,"userId":0,"code":"ds-summary","status":1,)"
              R"("order":"desc","simple":false,"tableId":1001,"tableType":12})");
    EXPECT_EQ(page.page.total, 20);
    EXPECT_EQ(page.result->size(), 9);
    EXPECT_TRUE(runTask(tagging->queryCompletions(QStringLiteral("ds-plan"), 1, 1001, 12))
                    .result->isEmpty());
}

TEST_F(ReviewApiTest, TaskBoardsAreCreatedFinishedAndDeletedOnAnAdmission) {
    client::TaskBoardApi boards(dioClient);
    const auto record = runTask(research->queryAdmissionRecord(QStringLiteral("1005")));
    const auto created = runTask(
        boards.createTaskBoard(7, record.admission, QStringLiteral("F32.1"),
                               QStringLiteral("抑郁发作"), client::TaskBoardApi::kScoringTask));
    EXPECT_EQ(bodyOf("/workbench/saveTaskBoard"),
              R"({"groupId":7,"empi":"E1001","tableId":1005,"tableType":12,"code":"F32.1",)"
              R"("name":"抑郁发作","type":1})");
    EXPECT_EQ(created.tableId, 1005);
    EXPECT_EQ(created.status, 0);
    EXPECT_EQ(runTask(boards.finishTaskBoard(created.id)), 1);
    EXPECT_EQ(bodyOf("/workbench/updateTaskBoardStatus"),
              QStringLiteral(R"({"id":%1,"status":1})").arg(created.id).toStdString());
    bool listed = false;
    for (const auto& b : runTask(boards.queryGroupTaskBoards(7))) {
        if (b.id == created.id) listed = b.status == 1;
    }
    EXPECT_TRUE(listed) << "finished";
    EXPECT_EQ(runTask(boards.deleteTaskBoard(created.id)), 1);
    EXPECT_EQ(messageOf(failure(boards.deleteTaskBoard(created.id))), "任务不存在");
    EXPECT_EQ(messageOf(failure(boards.createTaskBoard(7, record.admission, {}, {}, 9))),
              "参数错误: type");
}

}  // namespace
