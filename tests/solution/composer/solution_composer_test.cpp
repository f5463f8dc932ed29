#include <gtest/gtest.h>

#include <QUuid>

#include "framework/data/network/drisk_dio_exception.h"
#include "solution/composer/composer_draft.h"
#include "solution/composer/solution_composer_repository.h"
#include "solution/data/solution_repository.h"
#include "solution/host/http_solution_transport.h"
#include "support/network_fixture.h"
#include "support/run_task.h"

namespace {

using solution::AssessmentTimepoint;
using solution::ComposerDraft;
using solution::ComposerDraftValidator;
using solution::ComposerStep;
using solution::ComposerTool;
using solution::DigitalToolType;
using solution::Json;
using solution::PublishSolutionDraftRequest;
using solution::PublishSolutionDraftResult;
using testing_support::runTask;

ComposerTool tool(const char* id, DigitalToolType type, qint64 minutes) {
    ComposerTool t;
    t.toolId = QString::fromLatin1(id);
    t.code = QString::fromLatin1(id).toUpper();
    t.name = QStringLiteral("工具 ") + t.toolId;
    t.type = type;
    t.estimatedMinutes = minutes;
    return t;
}

QStringList messages(const QList<solution::ComposerIssue>& issues) {
    QStringList out;
    for (const auto& issue : issues) out << issue.message;
    return out;
}

TEST(ComposerValidation, ChecksRunInTheirOrderAndOnlyBlockingOnesStop) {
    struct Case {
        const char* what;
        std::function<void(ComposerDraft&)> edit;
        QStringList blocking;
        QStringList warnings;
    } cases[] = {
        {"an empty draft",
         [](ComposerDraft&) {},
         {"方案名称不能为空", "方案编号不能为空", "至少选择一个适用场景"},
         {"尚未添加任何工具步骤", "未选择支持时间点"}},
        {"a name and code of spaces",
         [](ComposerDraft& d) {
             d.name = "  ";
             d.code = " ";
             d.scenes = {"research"};
         },
         {"方案名称不能为空", "方案编号不能为空"},
         {"尚未添加任何工具步骤", "未选择支持时间点"}},
        {"name, code and a scene only",
         [](ComposerDraft& d) {
             d.name = "n";
             d.code = "c";
             d.scenes = {"research"};
         },
         {},
         {"尚未添加任何工具步骤", "未选择支持时间点"}},
        {"complete",
         [](ComposerDraft& d) {
             d.name = "n";
             d.code = "c";
             d.scenes = {"school"};
             d.timepoints = {AssessmentTimepoint::t0};
             d.steps = {ComposerStep::fromTool(tool("a", DigitalToolType::assessment, 5))};
         },
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ComposerDraft draft;
        c.edit(draft);
        const auto result = ComposerDraftValidator::validate(draft);
        EXPECT_EQ(messages(result.blocking), c.blocking);
        EXPECT_EQ(messages(result.warnings), c.warnings);
        EXPECT_EQ(result.isValid(), c.blocking.isEmpty());
    }
}

TEST(ComposerRequest, TheBodyHoldsTheKeysInTheirOrderWithTextsTrimmed) {
    ComposerDraft draft;
    draft.code = " ATT-9 ";
    draft.name = " 新方案 ";
    draft.description = QStringLiteral("  说明  ");
    draft.scenes = {"research", "clinical"};
    draft.timepoints = {AssessmentTimepoint::t2, AssessmentTimepoint::unknown,
                        AssessmentTimepoint::t0};
    draft.device.minimumRefreshRate = 60;
    draft.device.allowedDeviceProfiles = {"tablet-10"};
    draft.rules.segmented = true;
    draft.steps = {ComposerStep::fromTool(tool("a", DigitalToolType::training, 5)),
                   ComposerStep::fromTool(tool("b", DigitalToolType::questionnaire, 7)),
                   ComposerStep::fromTool(tool("c", DigitalToolType::training, 3))};
    EXPECT_EQ(draft.estimatedTotalMinutes(), 15);
    EXPECT_NE(draft.steps[0].step.stepId, draft.steps[2].step.stepId);
    EXPECT_FALSE(QUuid::fromString(draft.steps[0].step.stepId).isNull());

    const Json body = PublishSolutionDraftRequest::fromDraft(draft, "  2.1.0 ", "  首发 ").toJson();
    Json steps = Json::array();
    for (const ComposerStep& s : draft.steps) steps.push_back(s.step.toJson());
    const Json expected = Json::parse(R"({
        "solution": {"solutionCode": "ATT-9", "name": "新方案", "description": "说明",
                     "scenes": ["research", "clinical"], "toolTypes": ["training", "questionnaire"],
                     "permissionScope": []},
        "version": {"version": "2.1.0", "releaseNote": "首发", "steps": null,
                    "executionRules": {"allowPause": true, "allowResume": true, "segmented": true,
                                       "requiresAllRequiredTools": true},
                    "reportTemplateId": "", "availableNormProfileIds": [],
                    "supportedTimepoints": ["T2", "T0"],
                    "deviceRequirements": {"orientation": "landscape", "requiresAudio": false,
                                           "allowedDeviceProfiles": ["tablet-10"]}},
        "publishScope": "tenant"})");
    Json withSteps = expected;
    withSteps["version"]["steps"] = steps;
    EXPECT_EQ(body.dump(), withSteps.dump());
    EXPECT_EQ(body["version"]["steps"][0]["toolId"], "a");
    EXPECT_EQ(body["version"]["steps"][0]["estimatedMinutes"], 5);
}

TEST(ComposerRequest, EmptyPartsFallBack) {
    ComposerDraft draft;
    draft.description = QStringLiteral("   ");
    const Json body = PublishSolutionDraftRequest::fromDraft(draft, "   ", "").toJson();
    EXPECT_FALSE(body["solution"].contains("description"));
    EXPECT_EQ(body["solution"]["toolTypes"], Json::array({"assessment"}));
    EXPECT_EQ(body["version"]["steps"], Json::array());
    EXPECT_EQ(body["version"]["version"], "1.0.0");
    EXPECT_EQ(body["version"]["releaseNote"], "");
    EXPECT_EQ(solution::composerVersion(" v2 "), QStringLiteral("v2"));
}

TEST(ComposerReply, ReadsEachFormAndRefusesAReplyThatIsNoMap) {
    struct Case {
        const char* reply;
        const char* solutionId;
        const char* version;
        const char* status;
    } cases[] = {
        {R"({"data":{"solutionId":"s-1","versionDetail":{"version":"1.0.0"}}})", "s-1", "1.0.0",
         "published"},
        {R"({"data":{"solution":{"name":"x"},"solutionId":"s-2","version":"2.0"}})", "s-2", "2.0",
         "published"},
        {R"({"data":{"solution":{"solutionId":"s-3","status":"review"},
                     "version":{"version":"3.0","status":"draft"}}})",
         "s-3", "3.0", "draft"},
        {R"({"data":{"solutionId":7,"status":"online"}})", "", "", "online"},
        {R"({"data":{"solutionId":"s-5","version":{"status":1}}})", "s-5", "", "published"},
        {R"({"data":{"solution":{"solutionId":null},"solutionId":"s-6","status":null}})", "s-6", "",
         "published"},
    };
    for (const auto& c : cases) {
        const auto result = PublishSolutionDraftResult::fromResponse(Json::parse(c.reply));
        EXPECT_EQ(result.solutionId, QString::fromLatin1(c.solutionId)) << c.reply;
        EXPECT_EQ(result.version, QString::fromLatin1(c.version)) << c.reply;
        EXPECT_EQ(result.status, QString::fromLatin1(c.status)) << c.reply;
    }
    for (const char* bad : {R"([1])", R"({"data":[1]})", R"({"code":200})", R"("text")"}) {
        try {
            PublishSolutionDraftResult::fromResponse(Json::parse(bad));
            ADD_FAILURE() << bad;
        } catch (const framework::FormatError& e) {
            EXPECT_STREQ(e.what(), "Expected composer response map.") << bad;
        }
    }
}

// The stand-in: only the administrator publishes, a code and version once, into the library.
class ComposerPublishTest : public testing_support::NetworkTest {
protected:
    std::shared_ptr<solution::HttpSolutionTransport> transport() const {
        return std::make_shared<solution::HttpSolutionTransport>(dioClient);
    }
    static PublishSolutionDraftRequest request(const char* code, const char* version = "") {
        ComposerDraft draft;
        draft.code = QString::fromLatin1(code);
        draft.name = QStringLiteral("组合方案");
        draft.scenes = {"research"};
        draft.timepoints = {AssessmentTimepoint::t2, AssessmentTimepoint::t0};
        return PublishSolutionDraftRequest::fromDraft(draft, QString::fromLatin1(version), "");
    }
    QString refusal(PublishSolutionDraftRequest r) {
        solution::SolutionComposerRepository repository(transport());
        try {
            runTask(repository.publish(std::move(r)));
        } catch (const framework::DriskDioException& e) {
            return e.message().value_or(QString());
        }
        ADD_FAILURE() << "the publish was not refused";
        return {};
    }
};

TEST_F(ComposerPublishTest, OnlyTheAdministratorPublishesACodeAndVersionOnce) {
    login();
    EXPECT_EQ(refusal(request("NEW-1")), QStringLiteral("无发布权限"));
    loginAs(server->settings().adminPhone, server->settings().adminPassword);
    solution::SolutionComposerRepository repository(transport());
    const PublishSolutionDraftResult result = runTask(repository.publish(request("NEW-1")));
    EXPECT_FALSE(result.solutionId.isEmpty());
    EXPECT_EQ(result.version, QStringLiteral("1.0.0"));
    EXPECT_EQ(result.status, QStringLiteral("published"));
    EXPECT_EQ(refusal(request("NEW-1", " 1.0.0 ")), QStringLiteral("方案编号与版本已存在"));
    EXPECT_EQ(runTask(repository.publish(request("NEW-1", "1.1.0"))).solutionId, result.solutionId);

    PublishSolutionDraftRequest blank = request(" ");
    EXPECT_EQ(refusal(blank), QStringLiteral("方案编号不能为空"));
    PublishSolutionDraftRequest noScene = request("NEW-2");
    noScene.scenes.clear();
    EXPECT_EQ(refusal(noScene), QStringLiteral("至少选择一个适用场景"));

    solution::SolutionRepository library(transport());
    const auto page = runTask(library.listSolutions({}));
    ASSERT_FALSE(page.records.isEmpty());
    EXPECT_EQ(page.records.first().solutionId, result.solutionId);
    EXPECT_EQ(page.records.first().latestPublishedVersion, QStringLiteral("1.1.0"));
    const auto detail =
        runTask(library.getSolutionDetail({result.solutionId, QStringLiteral("1.0.0")}));
    EXPECT_EQ(detail.supportedTimepoints,
              (QList<AssessmentTimepoint>{AssessmentTimepoint::t2, AssessmentTimepoint::t0}));
    EXPECT_TRUE(detail.steps.isEmpty());
}

}  // namespace
