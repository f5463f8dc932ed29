#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "agent_benches/zareve/authoring/zareve_authoring_delivery_tool.h"
#include "agent_benches/zareve/authoring/zareve_authoring_job_tools.h"
#include "agent_benches/zareve/authoring/zareve_authoring_local_draft_store.h"
#include "agent_benches/zareve/authoring/zareve_authoring_runtime.h"
#include "agent_benches/zareve/authoring/zareve_authoring_source_evidence_tools.h"
#include "agent_benches/zareve/authoring/zareve_production_batch_tool.h"
#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "agent_benches/zareve/production/zareve_production_batch_recorder.h"
#include "agent_benches/zareve/sources/zareve_pubmed_source_provider.h"
#include "agent_benches/zareve/sources/zareve_source_provider_router.h"
#include "agent_benches/zareve/zareve_task_bridges.h"
#include "agent_benches/zareve/zareve_task_launcher.h"
#include "framework/core/errors.h"
#include "support/executable_paths.h"
#include "support/run_task.h"
#include "velmora/stores/chat_store.h"
#include "velmora/stores/message_store.h"
#include "zareve_bench_chat_fixture.h"
#include "zareve_delivery_fixture.h"

namespace agent_benches {
namespace {

using testing_support::runTask;
using velmora::ToolExecutionResult;

const QString kToolDigestA = "sha256:" + QString(64, QChar('a'));
const QString kToolDigestB = "sha256:" + QString(64, QChar('b'));

ToolExecutionResult runTool(velmora::ToolDefinition& tool, const Json& params) {
    return runTask(tool.execute(params, velmora::ToolContext()));
}

Json toolOutput(const ToolExecutionResult& result) {
    return framework::json::parse(result.output().toUtf8());
}

std::vector<std::string> toolKeysOf(const Json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

// A provider service standing in for one that answers: a fixed page or fetch, or a failure.
class ScriptedSourcePort : public ZareveEvidenceExtractPort {
public:
    std::optional<ZareveSourceFailureCode> failure;
    // A reply the provider could not read: a record's format or argument error.
    std::function<void()> unreadableReply;
    ZareveSourceSearchPage page;
    ZareveFetchedSource fetched;

    QCoro::Task<ZareveSourceSearchPage> search(ZareveSourceSearchRequest request,
                                               framework::CancelToken) override {
        if (failure) throw ZareveSourceException(*failure, request.providerId());
        if (unreadableReply) unreadableReply();
        co_return ZareveSourceSearchPage(page);
    }
    QCoro::Task<ZareveFetchedSource> fetch(ZareveSourceFetchRequest request,
                                           framework::CancelToken) override {
        if (failure) throw ZareveSourceException(*failure, request.providerId());
        if (unreadableReply) unreadableReply();
        co_return ZareveFetchedSource(fetched);
    }
};

ZareveSourceProviderDescriptor toolScriptedDescriptor() {
    ZareveSourceProviderDescriptor d;
    d.id = "scripted";
    d.label = "scripted";
    return d;
}

Json toolSearchArgs(const QString& providerId, Json limit = 10, bool withSite = true) {
    Json j = {{"providerId", providerId},
              {"query", "高血压 指南"},
              {"limit", std::move(limit)},
              {"cursor", nullptr},
              {"freshness", "noLimit"}};
    if (withSite) j["site"] = nullptr;
    return j;
}

class ZareveSourceToolsTest : public ::testing::Test {
protected:
    ZareveSourceToolsTest() {
        port = std::make_shared<ScriptedSourcePort>();
        router = std::make_shared<ZareveSourceProviderRouter>(
            QList<ZareveSourceProviderBundle>{{toolScriptedDescriptor(), port, port}});
    }
    std::shared_ptr<ScriptedSourcePort> port;
    std::shared_ptr<ZareveSourceProviderRouter> router;
};

TEST_F(ZareveSourceToolsTest, EachFailureAnswersItsCodeAndTitle) {
    ZareveSearchSourcesTool search(router, {" scripted ", "absent", "", "absent"});
    ZareveFetchSourceTool fetch(router, {"absent", "scripted"});
    EXPECT_EQ(search.providerIds(), QStringList({"absent", "scripted"}));
    EXPECT_EQ(search.inputSchema()["properties"]["providerId"]["enum"],
              Json::array({"absent", "scripted"}));
    EXPECT_EQ(search.toOpenAIFunction()["function"]["parameters"], search.inputSchema());

    const struct {
        std::optional<ZareveSourceFailureCode> kind;
        QString code, title;
    } cases[] = {
        {std::nullopt, "zareve_authoring.source_providerUnconfigured", "来源 provider 未配置"},
        {ZareveSourceFailureCode::budgetExceeded, "zareve_authoring.source_budgetExceeded",
         "本次来源检索预算已用尽"},
        {ZareveSourceFailureCode::unauthorized, "zareve_authoring.source_unauthorized",
         "来源 provider 拒绝访问"},
        {ZareveSourceFailureCode::rateLimited, "zareve_authoring.source_rateLimited",
         "来源 provider 请求受限"},
        {ZareveSourceFailureCode::timeout, "zareve_authoring.source_timeout",
         "来源 provider 请求超时"},
        {ZareveSourceFailureCode::transport, "zareve_authoring.source_transport",
         "来源 provider 传输失败"},
        {ZareveSourceFailureCode::hitUnavailable, "zareve_authoring.source_hitUnavailable",
         "候选来源已失效或不属于当前项目"},
        {ZareveSourceFailureCode::fetchDenied, "zareve_authoring.source_fetchDenied",
         "来源获取被安全策略拒绝"},
        {ZareveSourceFailureCode::metadataOnlySource, "zareve_authoring.source_metadataOnlySource",
         "该来源仅有元数据，不能作为全文提取"},
        {ZareveSourceFailureCode::extractionFailed, "zareve_authoring.source_extractionFailed",
         "证据提取失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        // The router answers the first case: the tools allow an id it does not hold.
        const QString provider = c.kind ? "scripted" : "absent";
        port->failure = c.kind;
        for (const ToolExecutionResult& result :
             {runTool(search, toolSearchArgs(provider)),
              runTool(fetch, Json{{"providerId", provider}, {"hitId", "absent.123"}})}) {
            EXPECT_TRUE(result.isError());
            EXPECT_EQ(result.output(), c.code);
            EXPECT_EQ(result.title(), c.title);
            EXPECT_EQ(result.metadata().extra["errorContinuation"], "returnToModel");
        }
    }

    const struct {
        const char* name;
        Json args;
    } invalid[] = {
        {"limit 0", toolSearchArgs("scripted", 0)},
        {"limit 51", toolSearchArgs("scripted", 51)},
        {"no site", toolSearchArgs("scripted", 10, false)},
        {"provider id not stable", toolSearchArgs("../pubmed")},
        {"not an object", Json::array()},
    };
    for (const auto& c : invalid) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(search.validateParameters(c.args));
        const ToolExecutionResult result = runTool(search, c.args);
        EXPECT_EQ(result.output(), "zareve_authoring.source_input_invalid");
        EXPECT_EQ(result.title(), "来源工具参数无效");
    }
    const Json badFetch = {{"providerId", "scripted"}, {"hitId", "a/b"}};
    EXPECT_FALSE(fetch.validateParameters(badFetch));
    EXPECT_EQ(runTool(fetch, badFetch).output(), "zareve_authoring.source_input_invalid");

    port->failure.reset();
    const struct {
        const char* name;
        std::function<void()> raise;
    } unreadable[] = {
        {"argument error", [] { throw ZareveArgumentError("siteName"); }},
        {"format error", [] { throw ZareveFormatError("unknown or missing fields"); }},
    };
    for (const auto& c : unreadable) {
        SCOPED_TRACE(c.name);
        port->unreadableReply = c.raise;
        for (const ToolExecutionResult& result :
             {runTool(search, toolSearchArgs("scripted")),
              runTool(fetch, Json{{"providerId", "scripted"}, {"hitId", "scripted.1"}})}) {
            EXPECT_EQ(result.output(), "zareve_authoring.source_input_invalid");
            EXPECT_EQ(result.title(), "来源工具参数无效");
        }
    }
}

TEST_F(ZareveSourceToolsTest, SuccessesTitleTheirCountsAndAvailability) {
    ZareveSearchSourcesTool search(router, {"scripted"});
    ZareveFetchSourceTool fetch(router, {"scripted"});
    port->page = {"scripted", "高血压 指南", {}, std::nullopt};
    ToolExecutionResult empty = runTool(search, toolSearchArgs("scripted"));
    EXPECT_FALSE(empty.isError());
    EXPECT_EQ(empty.title(), "检索无匹配结果");
    EXPECT_EQ(toolOutput(empty), port->page.toJson());

    ZareveSourceHitFields hit;
    hit.hitId = "pubmed.123";
    hit.providerId = "pubmed";
    hit.title = "Hypertension guideline";
    hit.landingUrl = "https://pubmed.ncbi.nlm.nih.gov/123/";
    hit.sourceType = "guideline";
    hit.locator = "PMID:123";
    port->page.items = {ZareveSourceHit(hit), ZareveSourceHit(hit)};
    port->page.nextCursor = "page-2";
    const ToolExecutionResult found = runTool(search, toolSearchArgs("scripted"));
    EXPECT_EQ(found.title(), "检索到 2 条候选来源");
    EXPECT_EQ(toolOutput(found)["schemaVersion"], "zareve-source-search/v3");
    EXPECT_EQ(toolOutput(found)["nextCursor"], "page-2");
    EXPECT_TRUE(found.metadata().extra.empty());

    port->fetched = {{"source.pubmed-123", kToolDigestB},
                     "pubmed",
                     "pubmed-123",
                     "https://pubmed.ncbi.nlm.nih.gov/123/",
                     ZareveSourceAvailability::metadataOnly,
                     ZareveSourceLicenseStatus::unknown,
                     "PMID:123"};
    const Json fetchArgs = {{"providerId", "scripted"}, {"hitId", "pubmed.123"}};
    EXPECT_EQ(runTool(fetch, fetchArgs).title(), "已冻结来源元数据");
    port->fetched.availability = ZareveSourceAvailability::fullTextCandidate;
    const ToolExecutionResult original = runTool(fetch, fetchArgs);
    EXPECT_EQ(original.title(), "已冻结候选原件与机械提取文本");
    EXPECT_EQ(toolOutput(original), port->fetched.toJson());
}

Json toolSourceRef(const QString& id, const QString& digest = kToolDigestB) {
    return {{"id", id}, {"digest", digest}};
}

Json toolPageArgs(Json page, qint64 discovered, qint64 accepted, qint64 rejected, Json refs) {
    return {{"queryKey", "q1"},
            {"providerId", "pubmed"},
            {"page", std::move(page)},
            {"discovered", discovered},
            {"accepted", accepted},
            {"rejected", rejected},
            {"modelRelevanceSummary", "两条相关"},
            {"hasNextPage", true},
            {"acceptedSourceRefs", std::move(refs)}};
}

// Stages every hit it is asked for as "source.<hit id>" under digest B, as a provider would.
class StagingSourcePort : public ZareveEvidenceExtractPort {
public:
    QCoro::Task<ZareveSourceSearchPage> search(ZareveSourceSearchRequest request,
                                               framework::CancelToken) override {
        co_return ZareveSourceSearchPage{request.providerId(), request.query(), {}, std::nullopt};
    }
    QCoro::Task<ZareveFetchedSource> fetch(ZareveSourceFetchRequest request,
                                           framework::CancelToken) override {
        co_return ZareveFetchedSource{{"source." + request.hitId(), kToolDigestB},
                                      request.providerId(),
                                      request.hitId(),
                                      "https://pubmed.ncbi.nlm.nih.gov/1/",
                                      ZareveSourceAvailability::metadataOnly,
                                      ZareveSourceLicenseStatus::unknown,
                                      "PMID:1"};
    }
};

class ZareveBatchToolsTest : public ::testing::Test {
protected:
    ZareveBatchToolsTest() {
        // The sources the pages below accept were fetched in this toolset.
        QStringList hits = {"p-1"};
        for (int i = 1; i <= 13; ++i) hits << QString("pubmed-%1").arg(i);
        for (const QString& hit : hits) runTask(router->fetch({"scripted", hit}));
    }
    QTemporaryDir root;
    ZareveProductionBatchRecorder recorder{FileZareveProductionBatchStore("kb-1", root.path())};
    ZareveBenchDraftController drafts{FileZareveAuthoringDraftStore(
        ZareveAuthoringLocalDraftBinding(42, "kb-1", "ws-7"), root.path())};
    std::shared_ptr<ZareveSourceProviderRouter> router =
        std::make_shared<ZareveSourceProviderRouter>(QList<ZareveSourceProviderBundle>{
            {toolScriptedDescriptor(), std::make_shared<StagingSourcePort>(),
             std::make_shared<StagingSourcePort>()}});
    ZareveRecordProductionPageTool record{&recorder, router};
    DeliverZareveDraftTool deliver{&drafts, &recorder};
};

TEST_F(ZareveBatchToolsTest, APageThatDoesNotAddUpIsRefusedWithTheFirstReason) {
    runTask(recorder.begin("batch-1", "整理高血压指南", "kb-1"));
    const QString tail = "\n本页没有写入生产批次，也不会计入已收录来源；请修正后只重试本页记录。";
    Json unknownKey = toolPageArgs(1, 3, 1, 0, Json::array({toolSourceRef("source.pubmed-1")}));
    unknownKey.erase("queryKey");
    unknownKey.erase("hasNextPage");
    unknownKey["note"] = "x";
    Json wrongTypes = toolPageArgs(2, 3, 0, 0, Json::array());
    wrongTypes["hasNextPage"] = "yes";
    const struct {
        const char* name;
        Json args;
        QString message, title;
    } cases[] = {
        {"keys", unknownKey, "字段不完整或包含未知字段。缺少：queryKey、hasNextPage。未知：note。",
         "第 1 页筛选未记录"},
        {"refs not a list", toolPageArgs(1, 3, 0, 0, "source.pubmed-1"),
         "acceptedSourceRefs 必须是本页已冻结来源的列表。", "第 1 页筛选未记录"},
        {"second ref not a ref",
         toolPageArgs(1, 3, 2, 0, Json::array({toolSourceRef("source.pubmed-1"), {{"id", "x"}}})),
         "acceptedSourceRefs 第 2 项不是 fetch 返回的来源引用。每项只能包含 id 和 digest，且 id "
         "必须为 source.<provider>-...，digest 必须为 SHA-256。",
         "第 1 页筛选未记录"},
        {"types", wrongTypes,
         "queryKey、providerId、modelRelevanceSummary 和 hasNextPage 的类型不正确。",
         "第 2 页筛选未记录"},
        {"negative page", toolPageArgs(-1, 3, 0, 0, Json::array()),
         "page、discovered、accepted、rejected 必须是非负整数。", "本页筛选未记录"},
        {"real-number count", toolPageArgs(1.0, 3, 0, 0, Json::array()),
         "page、discovered、accepted、rejected 必须是非负整数。", "本页筛选未记录"},
        {"more judged than found",
         toolPageArgs(3, 2, 1, 2, Json::array({toolSourceRef("source.p-1")})),
         "本页已接受 1 条、已排除 2 条，超过检索到的 2 条候选。", "第 3 页筛选未记录"},
        {"three accepted, two refs",
         toolPageArgs(
             1, 5, 3, 0,
             Json::array({toolSourceRef("source.pubmed-1"), toolSourceRef("source.pubmed-2")})),
         "本页填写接受 3 条，但只提供了 2 个已冻结来源引用。请对每个接受项先调用 "
         "zareve_fetch_source，再把返回 artifact 的 id 和 digest 逐项填入 acceptedSourceRefs。",
         "第 1 页筛选未记录"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolExecutionResult result = runTool(record, c.args);
        EXPECT_TRUE(result.isError());
        EXPECT_EQ(result.output(), c.message + tail);
        EXPECT_EQ(result.title(), c.title);
        EXPECT_EQ(result.metadata().extra["zareveProductionFailureCode"], "page_invalid");
    }
    EXPECT_EQ(recorder.currentBatch()->pageCount(), 0) << "nothing was recorded";
}

TEST_F(ZareveBatchToolsTest, RecordedPagesAnswerTheNextActionUntilTheBatchEnds) {
    const ToolExecutionResult notStarted = runTool(record, toolPageArgs(0, 0, 0, 0, Json::array()));
    EXPECT_EQ(notStarted.output(), "zareve_production.batch_not_started")
        << "page 0 passes the argument check and reaches the recorder";
    EXPECT_EQ(notStarted.title(), "检索批次尚未启动");

    runTask(recorder.setMaxTotalPages(2));
    runTask(recorder.begin("batch-1", "整理高血压指南", "kb-1"));
    const ToolExecutionResult first =
        runTool(record, toolPageArgs(1, 4, 2, 2,
                                     Json::array({toolSourceRef("source.pubmed-1"),
                                                  toolSourceRef("source.pubmed-2")})));
    ASSERT_FALSE(first.isError()) << first.output().toStdString();
    EXPECT_EQ(first.title(), "检索批次已记录");
    const Json answer = toolOutput(first);
    EXPECT_EQ(toolKeysOf(answer),
              (std::vector<std::string>{"batchId", "acceptedCount", "acceptedThisPage",
                                        "duplicateSourceRefsIgnored", "targetAccepted", "pageCount",
                                        "maxTotalPages", "nextAction", "collectionComplete",
                                        "sourceStopReason", "coverageGap"}));
    EXPECT_EQ(answer["batchId"], "batch-1");
    EXPECT_EQ(answer["acceptedCount"], 2);
    EXPECT_EQ(answer["pageCount"], 1);
    EXPECT_EQ(answer["maxTotalPages"], 2);
    EXPECT_EQ(answer["collectionComplete"], false);
    EXPECT_EQ(answer["sourceStopReason"], nullptr);

    Json repeated = toolPageArgs(
        2, 3, 2, 1,
        Json::array({toolSourceRef("source.pubmed-2"), toolSourceRef("source.pubmed-3")}));
    repeated["hasNextPage"] = false;
    const Json second = toolOutput(runTool(record, repeated));
    EXPECT_EQ(second["acceptedThisPage"], 1);
    EXPECT_EQ(second["duplicateSourceRefsIgnored"], 1);
    EXPECT_EQ(second["collectionComplete"], true);
    EXPECT_EQ(second["sourceStopReason"], "pageBudgetExhausted");

    const ToolExecutionResult after = runTool(record, toolPageArgs(3, 1, 0, 1, Json::array()));
    EXPECT_TRUE(after.isError());
    EXPECT_EQ(after.title(), "检索批次未记录");
    EXPECT_EQ(after.output(),
              "当前批次已经结束（3/12），不能再写入新的检索页。请整理已收录来源或新建增量任务。");
    EXPECT_EQ(after.metadata().extra["zareveProductionFailureCode"],
              "zareve_production.source_collection_complete");
}

TEST_F(ZareveBatchToolsTest, APageOverTheTargetNamesWhatItWouldAdd) {
    runTask(recorder.begin("batch-1", "整理高血压指南", "kb-1"));
    Json refs = Json::array();
    for (int i = 1; i <= 13; ++i) refs.push_back(toolSourceRef(QString("source.pubmed-%1").arg(i)));
    const ToolExecutionResult result = runTool(record, toolPageArgs(1, 13, 13, 0, refs));
    EXPECT_EQ(result.output(),
              "当前批次来源收据异常或会超过目标（0/12；本页拟新增 13 条）。本页没有写入；请只保留最"
              "相关的剩余条目，其余标为排除。历史异常批次不能进入规范化，请新建干净批次。");
    EXPECT_EQ(result.metadata().extra["zareveProductionFailureCode"],
              "zareve_production.target_exceeded");
}

TEST_F(ZareveBatchToolsTest, DeliveryWaitsForAFinishedBatchThatHoldsItsSources) {
    ZareveValidateDraftTool validate;
    const Json draft = agent_benches_testing::guidelineDelivery("source.pubmed-1").toJson();
    const ToolExecutionResult valid = runTool(validate, draft);
    EXPECT_EQ(valid.title(), "草稿校验通过");
    EXPECT_EQ(toolOutput(valid),
              (Json{{"draftId", "draft-1"}, {"inputDigest", kToolDigestA}, {"valid", true}}));
    Json broken = draft;
    broken["baseRevision"] = 1.0;
    for (velmora::ToolDefinition* tool : {static_cast<velmora::ToolDefinition*>(&validate),
                                          static_cast<velmora::ToolDefinition*>(&deliver)}) {
        EXPECT_FALSE(tool->validateParameters(broken));
        const ToolExecutionResult refused = runTool(*tool, broken);
        EXPECT_EQ(refused.output(), "zareve_authoring.delivery_invalid");
        EXPECT_EQ(refused.title(), "草稿校验失败");
    }
    EXPECT_FALSE(drafts.hasDraft()) << "validation opens nothing";

    runTask(recorder.setMaxTotalPages(1));
    runTask(recorder.begin("batch-1", "整理高血压指南", "kb-1"));
    const ToolExecutionResult early = runTool(deliver, draft);
    EXPECT_FALSE(early.isError());
    EXPECT_EQ(early.title(), "必须继续资料生产批次");
    EXPECT_EQ(toolOutput(early)["reason"], "zareve_production.batch_incomplete");

    Json page = toolPageArgs(1, 2, 1, 1, Json::array({toolSourceRef("source.pubmed-2")}));
    page["hasNextPage"] = false;
    ASSERT_FALSE(runTool(record, page).isError());
    const Json unrecorded = toolOutput(runTool(deliver, draft));
    EXPECT_EQ(toolKeysOf(unrecorded),
              (std::vector<std::string>{"status", "reason", "requiredTool", "batchId",
                                        "instruction", "deliverySelectedSourceRefs"}));
    EXPECT_EQ(unrecorded["reason"], "zareve_production.delivery_source_unrecorded");
    EXPECT_EQ(unrecorded["deliverySelectedSourceRefs"],
              Json::array({toolSourceRef("source.pubmed-1", kToolDigestB)}));
    EXPECT_FALSE(drafts.hasDraft());

    const ToolExecutionResult opened =
        runTool(deliver, agent_benches_testing::guidelineDelivery("source.pubmed-2").toJson());
    EXPECT_EQ(opened.title(), "已打开本地草稿");
    EXPECT_EQ(toolOutput(opened),
              (Json{{"draftId", "draft-1"}, {"baseRevision", 0}, {"saved", false}}));
    EXPECT_TRUE(drafts.unsaved());

    const ToolExecutionResult stale =
        runTool(deliver, agent_benches_testing::guidelineDelivery("source.pubmed-2", 5).toJson());
    EXPECT_EQ(stale.output(), "zareve_authoring.delivery_conflict");
    EXPECT_EQ(stale.title(), "草稿无法打开");
    const ToolExecutionResult next =
        runTool(deliver, agent_benches_testing::guidelineDelivery("source.pubmed-2", 0).toJson());
    EXPECT_EQ(toolOutput(next)["baseRevision"], 0) << "the delivery's own revision";
    EXPECT_EQ(drafts.editor()->revision(), 1);
}

TEST_F(ZareveBatchToolsTest, OnlySourcesFetchedInThisToolsetAreRecordedAndCited) {
    runTask(recorder.setMaxTotalPages(1));
    runTask(recorder.begin("batch-1", "整理高血压指南", "kb-1"));
    const QString refused =
        "acceptedSourceRefs 第 2 项不是 fetch 返回的来源引用。每项只能包含 id 和 digest，且 id "
        "必须为 source.<provider>-...，digest 必须为 SHA-256。";
    const struct {
        const char* name;
        Json second;
    } invented[] = {
        {"never fetched", toolSourceRef("source.pubmed-99")},
        {"fetched under another digest", toolSourceRef("source.pubmed-2", kToolDigestA)},
    };
    for (const auto& c : invented) {
        SCOPED_TRACE(c.name);
        const ToolExecutionResult result = runTool(
            record,
            toolPageArgs(1, 3, 2, 0, Json::array({toolSourceRef("source.pubmed-1"), c.second})));
        EXPECT_TRUE(result.isError());
        EXPECT_TRUE(result.output().startsWith(refused)) << result.output().toStdString();
        EXPECT_EQ(result.metadata().extra["zareveProductionFailureCode"], "page_invalid");
    }
    EXPECT_EQ(recorder.currentBatch()->pageCount(), 0);

    Json page = toolPageArgs(1, 2, 1, 1, Json::array({toolSourceRef("source.pubmed-2")}));
    page["hasNextPage"] = false;
    ASSERT_FALSE(runTool(record, page).isError());

    // The id is the batch's, the checksum is not the one it was fetched and recorded with.
    ZareveAuthoringDelivery forged = agent_benches_testing::guidelineDelivery("source.pubmed-2");
    forged.evidenceRefs[0].checksum = kToolDigestA;
    const ToolExecutionResult gated = runTool(deliver, forged.toJson());
    EXPECT_EQ(gated.title(), "必须继续资料生产批次");
    EXPECT_EQ(toolOutput(gated)["reason"], "zareve_production.delivery_source_unrecorded");
    EXPECT_FALSE(drafts.hasDraft());

    const ToolExecutionResult first =
        runTool(deliver, agent_benches_testing::guidelineDelivery("source.pubmed-2", 7).toJson());
    EXPECT_EQ(first.title(), "已打开本地草稿");
    EXPECT_EQ(toolOutput(first)["baseRevision"], 7) << "answered although the editor starts at 0";
    EXPECT_EQ(drafts.editor()->revision(), 0);
    EXPECT_EQ(drafts.openCount(), 1);
}

TEST_F(ZareveBatchToolsTest, WithoutABatchTheCollectingBatchAsksForTheCurrentPage) {
    const ToolExecutionResult direct =
        runTool(deliver, agent_benches_testing::guidelineDelivery("source.pubmed-1").toJson());
    EXPECT_EQ(direct.title(), "已打开本地草稿") << "no batch begun in this conversation";

    drafts.discard();
    runTask(recorder.begin("batch-1", "整理高血压指南", "kb-1"));
    ASSERT_FALSE(
        runTool(record, toolPageArgs(1, 2, 1, 1, Json::array({toolSourceRef("source.pubmed-1")})))
            .isError());
    const Json collecting = toolOutput(
        runTool(deliver, agent_benches_testing::guidelineDelivery("source.pubmed-1").toJson()));
    EXPECT_EQ(
        toolKeysOf(collecting),
        (std::vector<std::string>{"status", "reason", "requiredTool", "batchId", "acceptedCount",
                                  "targetAccepted", "instruction", "deliverySelectedSourceRefs"}));
    EXPECT_EQ(collecting["status"], "continue_required");
    EXPECT_EQ(collecting["acceptedCount"], 1);
    EXPECT_EQ(collecting["targetAccepted"], 12);
    EXPECT_FALSE(drafts.hasDraft());
}

Json toolJobArgs() {
    return {{"schemaVersion", "zareve-pipeline-job/v1"},
            {"projectId", "research-zareve-library"},
            {"specialtyProfile", "cardiology"},
            {"pipelineId", "guideline-normalize"},
            {"pipelineVersion", "1.0.0"},
            {"inputDigest", kToolDigestA},
            {"idempotencyKey", "batch-1:normalize"},
            {"inputRefs", Json::array({toolSourceRef("source.pubmed-1")})},
            {"parameters", {{"language", "zh"}}}};
}

QString toolJobFormatError(const Json& value) {
    try {
        PipelineJobSpec::fromJson(value);
    } catch (const ZareveFormatError& e) {
        return e.code();
    }
    return {};
}

TEST(ZareveJobToolsTest, JobRequestsReadStrictly) {
    const PipelineJobSpec spec = PipelineJobSpec::fromJson(toolJobArgs());
    EXPECT_EQ(spec.toJson(), toolJobArgs());
    EXPECT_EQ(toolKeysOf(spec.toJson()), toolKeysOf(toolJobArgs()));

    const auto changed = [](const std::function<void(Json&)>& change) {
        Json j = toolJobArgs();
        change(j);
        return j;
    };
    Json many = Json::array();
    for (int i = 0; i < 26; ++i) many.push_back(toolSourceRef(QString("source.pubmed-%1").arg(i)));
    const struct {
        const char* name;
        Json value;
        QString error;
    } cases[] = {
        {"version", changed([](Json& j) { j["schemaVersion"] = "zareve-pipeline-job/v2"; }),
         "unsupported PipelineJobSpec version"},
        {"extra key", changed([](Json& j) { j["runId"] = "r"; }), "unknown or missing fields"},
        {"protected parameter", changed([](Json& j) { j["parameters"]["approved"] = true; }),
         "job parameters contain protected fields"},
        {"no refs", changed([](Json& j) { j["inputRefs"] = Json::array(); }),
         "pipeline input references invalid"},
        {"26 refs", changed([&](Json& j) { j["inputRefs"] = many; }),
         "pipeline input references invalid"},
        {"repeated ref", changed([](Json& j) {
             j["inputRefs"] = Json::array(
                 {toolSourceRef("source.a-1"), toolSourceRef("source.a-1", kToolDigestB)});
         }),
         "pipeline input references invalid"},
        {"unstable project", changed([](Json& j) { j["projectId"] = ".."; }),
         "projectId must be a stable ID"},
        {"digest", changed([](Json& j) { j["inputDigest"] = "sha256:abc"; }),
         "inputDigest must be a SHA-256 digest"},
        {"parameters not an object", changed([](Json& j) { j["parameters"] = Json::array(); }),
         "object required"},
        {"parameters read before the refs", changed([](Json& j) {
             j["parameters"]["userId"] = 1;
             j["inputRefs"] = "none";
         }),
         "job parameters contain protected fields"},
        {"refs read before the ids", changed([](Json& j) {
             j["inputRefs"] = "none";
             j["projectId"] = "..";
         }),
         "inputRefs must be a list"},
    };
    for (const auto& c : cases) EXPECT_EQ(toolJobFormatError(c.value), c.error) << c.name;

    // The reader is looser than the advertised patterns, and 25 distinct refs are allowed.
    Json most = Json::array();
    for (int i = 0; i < 25; ++i) most.push_back(toolSourceRef(QString("source.pubmed-%1").arg(i)));
    EXPECT_EQ(PipelineJobSpec::fromJson(changed([&](Json& j) {
                  j["pipelineVersion"] = "latest";
                  j["inputRefs"] = most;
              })).inputRefs.size(),
              25);
}

// A job port that refuses with a state error of its own.
class RefusingJobPort : public UnavailablePipelineJobPort {
public:
    QCoro::Task<QString> start(PipelineJobSpec) override {
        throw framework::StateError("zareve_pipeline.quota_window_closed");
        co_return QString();
    }
};

TEST(ZareveJobToolsTest, TheDesktopPortAnswersEveryJobUnavailable) {
    auto unavailable = std::make_shared<UnavailablePipelineJobPort>();
    ZareveRunPipelineTool runPipeline(unavailable);
    ZareveGetJobTool getJob(unavailable);
    ZareveRunPipelineTool refused(std::make_shared<RefusingJobPort>());

    Json bad = toolJobArgs();
    bad["parameters"]["patientId"] = "p-1";
    const struct {
        const char* name;
        ZareveRunPipelineTool* tool;
        Json args;
        QString code, title;
    } cases[] = {
        {"valid request", &runPipeline, toolJobArgs(), "zareve_pipeline_remote_unavailable",
         "当前资料任务不可启动"},
        {"other state error", &refused, toolJobArgs(),
         "zareve_authoring.pipeline_request_not_allowed", "当前资料任务不可启动"},
        {"unreadable request", &runPipeline, bad, "zareve_authoring.pipeline_request_not_allowed",
         "无法启动资料任务"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolExecutionResult result = runTool(*c.tool, c.args);
        EXPECT_TRUE(result.isError());
        EXPECT_EQ(result.output(), c.code);
        EXPECT_EQ(result.title(), c.title);
        EXPECT_EQ(result.metadata().extra,
                  (Json{{"error", true}, {"zareveTaskFailureCode", c.code}}));
    }
    EXPECT_TRUE(runPipeline.validateParameters(toolJobArgs()));
    EXPECT_FALSE(runPipeline.validateParameters(bad));

    const ToolExecutionResult extra = runTool(getJob, Json{{"jobId", "job-1"}, {"verbose", true}});
    EXPECT_EQ(extra.output(), "zareve_authoring.job_invalid");
    EXPECT_EQ(extra.title(), "任务参数无效");
    EXPECT_FALSE(getJob.validateParameters(Json{{"jobId", 7}}));
    const ToolExecutionResult missing = runTool(getJob, Json{{"jobId", "job-1"}});
    EXPECT_EQ(missing.output(), "zareve_authoring.job_not_found");
    EXPECT_EQ(missing.title(), "任务不可用");

    auto stream = unavailable->events("job-1", 0);
    QSignalSpy failed(stream.get(), &PipelineJobEventStream::failed);
    ASSERT_TRUE(failed.wait(5000));
    EXPECT_EQ(failed.at(0).at(0).toString(), "zareve_pipeline_remote_unavailable");
}

TEST(ZareveJobToolsTest, EventsWriteInTheirKeyOrder) {
    PipelineJobEvent event{"job-1",
                           3,
                           "normalize",
                           ZarevePipelineJobStatus::failed,
                           "2026-01-31T08:15:00.123456Z",
                           {{"artifact.n-1", kToolDigestA}},
                           std::nullopt};
    EXPECT_EQ(event.toJson().dump(),
              R"({"schemaVersion":"zareve-pipeline-event/v1","jobId":"job-1","sequence":3,)"
              R"("stage":"normalize","status":"failed","occurredAt":"2026-01-31T08:15:00.123456Z",)"
              R"("artifactRefs":[{"id":"artifact.n-1","digest":")" +
                  kToolDigestA.toStdString() + R"("}],"errorCode":null})");
}

// The schemas the model is shown, byte for byte with their key order.
TEST(ZareveBenchToolsTest, InputSchemasMatchTheirGoldenFiles) {
    const QStringList providers = {"pubmed", "europepmc", "openalex_cn"};
    auto router = std::make_shared<ZareveSourceProviderRouter>(QList<ZareveSourceProviderBundle>{
        {toolScriptedDescriptor(), std::make_shared<ScriptedSourcePort>(),
         std::make_shared<ScriptedSourcePort>()}});
    ZareveSearchSourcesTool search(router, providers);
    ZareveFetchSourceTool fetch(router, providers);
    ZareveRecordProductionPageTool record(nullptr, router);
    ZareveValidateDraftTool validate;
    DeliverZareveDraftTool deliver(nullptr, nullptr);
    auto jobs = std::make_shared<UnavailablePipelineJobPort>();
    ZareveRunPipelineTool runPipeline(jobs);
    ZareveGetJobTool getJob(jobs);
    const struct {
        velmora::ToolDefinition* tool;
        const char* golden;
    } cases[] = {
        {&search, "search_sources_schema.json"},
        {&fetch, "fetch_source_schema.json"},
        {&record, "record_production_page_schema.json"},
        {&validate, "draft_delivery_schema.json"},
        {&deliver, "draft_delivery_schema.json"},
        {&runPipeline, "run_pipeline_schema.json"},
        {&getJob, "get_job_schema.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        QFile file(testing_support::besideExecutable(ZAREVE_GOLDEN_DIR) + QLatin1Char('/') +
                   QLatin1String(c.golden));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(c.tool->inputSchema().dump(2), file.readAll().trimmed().toStdString());
        EXPECT_EQ(c.tool->toOpenAIFunction()["function"]["parameters"], c.tool->inputSchema());
    }
}

TEST(ZareveBenchToolsTest, DescriptionsAreTheModelsContract) {
    QTemporaryDir root;
    ZareveProductionBatchRecorder recorder(FileZareveProductionBatchStore("kb-1", root.path()));
    ZareveBenchDraftController drafts(FileZareveAuthoringDraftStore(
        ZareveAuthoringLocalDraftBinding(42, "kb-1", "ws-7"), root.path()));
    auto router = std::make_shared<ZareveSourceProviderRouter>(QList<ZareveSourceProviderBundle>{
        zareveProviderBundle(std::make_shared<PubMedZareveSourceProvider>(root.path()))});
    auto jobs = std::make_shared<UnavailablePipelineJobPort>();
    ZareveSearchSourcesTool search(router, {"pubmed"});
    ZareveFetchSourceTool fetch(router, {"pubmed"});
    ZareveRecordProductionPageTool record(&recorder, nullptr);
    ZareveGetJobTool getJob(jobs);
    ZareveRunPipelineTool runPipeline(jobs);
    ZareveValidateDraftTool validate;
    DeliverZareveDraftTool deliver(&drafts, &recorder);
    const struct {
        velmora::ToolDefinition* tool;
        QString id, description;
        std::vector<std::string> required;
    } cases[] = {
        {&search,
         "zareve_search_sources",
         "Search an allow-listed evidence provider and return discovery metadata only.",
         {"providerId", "query", "limit", "cursor", "freshness", "site"}},
        {&fetch,
         "zareve_fetch_source",
         "Fetch only a host-cached discovery candidate into the current project staging area.",
         {"providerId", "hitId"}},
        {&record,
         "zareve_record_production_page",
         "Record relevance review for one real source-search page and receive the next "
         "permitted batch action.",
         {"queryKey", "providerId", "page", "discovered", "accepted", "rejected",
          "modelRelevanceSummary", "hasNextPage", "acceptedSourceRefs"}},
        {&getJob, "zareve_get_job", "Read the latest event for a local Zareve job.", {"jobId"}},
        {&runPipeline, "zareve_run_pipeline", "Start an allow-listed local Zareve validation job.",
         toolKeysOf(toolJobArgs())},
        {&validate, "zareve_validate_draft",
         "Strictly validate a Zareve authoring draft without saving or publishing it.",
         toolKeysOf(agent_benches_testing::guidelineDelivery("source.pubmed-1").toJson())},
        {&deliver, "deliver_zareve_draft",
         "Validate and open an unsaved local Zareve draft. For metadataSearch tasks, call "
         "zareve_search_sources and process its real results before delivery; never deliver an "
         "initialization placeholder.",
         toolKeysOf(agent_benches_testing::guidelineDelivery("source.pubmed-1").toJson())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(c.tool->id(), c.id);
        EXPECT_EQ(c.tool->description(), c.description);
        const Json schema = c.tool->inputSchema();
        EXPECT_EQ(schema["additionalProperties"], false);
        EXPECT_EQ(schema["required"], Json(c.required));
        EXPECT_EQ(toolKeysOf(schema["properties"]), c.required);
    }
}

class ZareveBenchToolsChatTest : public agent_benches_testing::ZareveBenchChatTest {};

TEST_F(ZareveBenchToolsChatTest, TheUnavailablePipelineBlocksTheRunningTaskThroughTheBridge) {
    auto pipeline =
        std::make_shared<ZareveRunPipelineTool>(std::make_shared<UnavailablePipelineJobPort>());
    addTool(pipeline);
    ZareveTaskLauncherController launcher;
    launcher.planTask("整理高血压指南", false, "kb-1", ZareveTaskSourceStrategy::metadataSearch,
                      ZareveTaskTemplate::guidelineDigest);
    launcher.markNativeMessageAccepted();
    ZareveTaskFailureBridge bridge(
        launcher, [] {}, [](const ZareveChineseSourceBatchDiagnostics&) {}, {pipeline->id()});
    bridge.attach(chat.get());

    scriptOneCall("call_job", pipeline->id(), toolJobArgs());
    send("开始");

    const auto& records = chat->chatStore().toolCallHistory();
    ASSERT_EQ(records.size(), 1);
    EXPECT_FALSE(records[0].isSuccess);
    EXPECT_EQ(records[0].output, "zareve_pipeline_remote_unavailable");
    EXPECT_EQ(launcher.plan()->task.lifecycle(), ZareveTaskLifecycle::blocked);
}

}  // namespace
}  // namespace agent_benches
