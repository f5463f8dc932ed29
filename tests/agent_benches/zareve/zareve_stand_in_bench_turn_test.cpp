// The stand-in's scripted bench agent driving the bench's real tools against its literature
// services, as the app's chat loop does.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "agent_benches/zareve/authoring/zareve_authoring_delivery_tool.h"
#include "agent_benches/zareve/authoring/zareve_authoring_local_draft_store.h"
#include "agent_benches/zareve/authoring/zareve_authoring_runtime.h"
#include "agent_benches/zareve/authoring/zareve_authoring_source_evidence_tools.h"
#include "agent_benches/zareve/authoring/zareve_production_batch_tool.h"
#include "agent_benches/zareve/production/zareve_production_batch_recorder.h"
#include "agent_benches/zareve/sources/zareve_source_provider_router.h"
#include "agent_benches/zareve/sources/zareve_source_provider_settings.h"
#include "devserver/llm_default_turn.h"
#include "support/dev_server_fixture.h"
#include "support/run_task.h"

namespace agent_benches {
namespace {

using testing_support::runTask;

struct StreamedCall {
    QString id;
    QString name;
    QString arguments;
};

struct StreamedTurn {
    QString text;
    QList<StreamedCall> calls;
    QString finish;
};

// The streamed reply read back as a chat client reads it.
StreamedTurn readTurn(const devserver::LlmReply& reply) {
    StreamedTurn turn;
    for (const auto& segment : reply.segments) {
        const QByteArray line = segment.bytes.trimmed();
        if (!line.startsWith("data: ") || line == "data: [DONE]") continue;
        const Json chunk = framework::json::parse(line.mid(6));
        const Json& choice = chunk["choices"][0];
        const Json& delta = choice["delta"];
        if (delta.contains("content")) turn.text += delta["content"].get<QString>();
        if (delta.contains("tool_calls")) {
            const Json& call = delta["tool_calls"][0];
            turn.calls.append({call["id"].get<QString>(), call["function"]["name"].get<QString>(),
                               call["function"]["arguments"].get<QString>()});
        }
        if (choice.contains("finish_reason")) turn.finish = choice["finish_reason"].get<QString>();
    }
    return turn;
}

Json offeredTool(const velmora::ToolDefinition& tool) { return tool.toOpenAIFunction(); }

class ZareveStandInBenchTurnTest : public testing_support::DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        qputenv("WORKSTATION_EUROPEPMC_BASE_URL", (server->siteUrl() + "/lit/epmc").toUtf8());
        qputenv("WORKSTATION_OPENALEX_BASE_URL", (server->siteUrl() + "/lit/openalex/").toUtf8());
        qputenv("WORKSTATION_EUTILS_BASE_URL", (server->siteUrl() + "/lit/eutils").toUtf8());
    }
    void TearDown() override {
        for (const char* name :
             {"WORKSTATION_EUROPEPMC_BASE_URL", "WORKSTATION_OPENALEX_BASE_URL",
              "WORKSTATION_EUTILS_BASE_URL", "WORKSTATION_PUBMED_LANDING_BASE_URL"})
            qunsetenv(name);
        DevServerTest::TearDown();
    }
    template <class Provider>
    ZareveSourceProviderBundle bundle(std::shared_ptr<Provider> provider) {
        return {provider->descriptor(), provider, provider};
    }

    QTemporaryDir root;
};

TEST_F(ZareveStandInBenchTurnTest, TheScriptedAgentSearchesRecordsAndDeliversADraft) {
    auto router = std::make_shared<ZareveSourceProviderRouter>(
        QList<ZareveSourceProviderBundle>{bundle(std::make_shared<EuropePmcZareveSourceProvider>(
            root.path(), zareveEuropePmcSettingsFromDeployment()))});
    ZareveProductionBatchRecorder recorder{FileZareveProductionBatchStore("kb-1", root.path())};
    runTask(recorder.begin("batch-1", "整理指南与共识", "kb-1"));
    ZareveBenchDraftController drafts{FileZareveAuthoringDraftStore(
        ZareveAuthoringLocalDraftBinding(42, "kb-1", "ws-7"), root.path())};
    ZareveSearchSourcesTool search(router, {"europepmc"});
    ZareveFetchSourceTool fetch(router, {"europepmc"});
    ZareveRecordProductionPageTool record(&recorder, router);
    DeliverZareveDraftTool deliver(&drafts, &recorder);
    QHash<QString, velmora::ToolDefinition*> tools{{search.id(), &search},
                                                   {fetch.id(), &fetch},
                                                   {record.id(), &record},
                                                   {deliver.id(), &deliver}};
    Json offered = Json::array();
    for (velmora::ToolDefinition* tool : tools) offered.push_back(offeredTool(*tool));

    Json messages = Json::array({Json{{"role", "user"}, {"content", "继续执行已确认的任务"}}});
    QStringList titles;
    StreamedTurn turn;
    for (int round = 0; round < 20; ++round) {
        const auto reply = devserver::defaultChatTurn(
            {{"stream", true}, {"tools", offered}, {"messages", messages}});
        ASSERT_TRUE(reply);
        turn = readTurn(*reply);
        if (turn.finish != "tool_calls") break;
        Json calls = Json::array();
        for (const StreamedCall& call : turn.calls)
            calls.push_back({{"id", call.id},
                             {"type", "function"},
                             {"function", {{"name", call.name}, {"arguments", call.arguments}}}});
        messages.push_back({{"role", "assistant"}, {"content", turn.text}, {"tool_calls", calls}});
        for (const StreamedCall& call : turn.calls) {
            ASSERT_TRUE(tools.contains(call.name)) << call.name.toStdString();
            const Json arguments = framework::json::parse(call.arguments.toUtf8());
            ASSERT_TRUE(tools[call.name]->validateParameters(arguments))
                << call.arguments.toStdString();
            const velmora::ToolExecutionResult result =
                runTask(tools[call.name]->execute(arguments, velmora::ToolContext()));
            EXPECT_FALSE(result.isError()) << result.output().toStdString();
            titles << result.title();
            messages.push_back(
                {{"role", "tool"}, {"tool_call_id", call.id}, {"content", result.output()}});
        }
    }
    EXPECT_EQ(turn.finish, "stop");
    EXPECT_TRUE(turn.text.contains(QStringLiteral("草稿已交付")));

    // Three pages of four reach the batch's target of twelve.
    EXPECT_EQ(titles.count(QStringLiteral("检索到 4 条候选来源")), 3);
    EXPECT_EQ(titles.count(QStringLiteral("已冻结候选原件与机械提取文本")), 6);
    EXPECT_EQ(titles.count(QStringLiteral("已冻结来源元数据")), 6);
    EXPECT_EQ(titles.count(QStringLiteral("检索批次已记录")), 3);
    EXPECT_EQ(titles.last(), QStringLiteral("已打开本地草稿"));
    ASSERT_TRUE(recorder.currentBatch());
    EXPECT_TRUE(recorder.currentBatch()->sourceCollectionComplete());
    EXPECT_EQ(recorder.currentBatch()->acceptedCount(), 12);
    ASSERT_TRUE(drafts.unsaved());
    const ZareveAuthoringDelivery& delivered = drafts.editor()->delivery();
    EXPECT_EQ(delivered.evidenceRefs.size(), 12);
    EXPECT_EQ(delivered.resources.first().sourceRefs.size(), 12);
    const QDir retrieved(QDir(root.path()).filePath("source-staging/retrieved"));
    EXPECT_EQ(retrieved.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 12);
}

TEST_F(ZareveStandInBenchTurnTest, OpenAlexAndPubMedFindTheStandInsWorks) {
    OpenAlexChinaZareveSourceProvider openAlex(root.path(), zareveOpenAlexSettingsFromDeployment());
    const ZareveSourceSearchPage works = runTask(
        openAlex.search(ZareveSourceSearchRequest("openalex_cn", "高血压 指南", 10, std::nullopt,
                                                  ZareveSourceFreshness::noLimit, std::nullopt)));
    ASSERT_EQ(works.items.size(), 3);
    EXPECT_EQ(works.items[0].fields().doi, "10.5555/cn-htn.1");
    EXPECT_EQ(works.items[0].fields().sourceType, "guideline");

    qputenv("WORKSTATION_PUBMED_LANDING_BASE_URL", "https://pubmed.example.org");
    PubMedZareveSourceProvider pubMed(root.path(), zarevePubMedSettingsFromDeployment());
    const ZareveSourceSearchPage articles = runTask(pubMed.search(ZareveSourceSearchRequest(
        "pubmed", "hypertension", 10, std::nullopt, ZareveSourceFreshness::noLimit, std::nullopt)));
    ASSERT_EQ(articles.items.size(), 3);
    EXPECT_EQ(articles.items[0].fields().landingUrl, "https://pubmed.example.org/39000001/");
    EXPECT_FALSE(articles.nextCursor);
}

TEST(ZareveSourceProviderSettings, AddressesThatBreakTheirRuleKeepThePublicOnes) {
    const struct {
        const char* value;
        const char* service;
        const char* landing;
    } cases[] = {
        {"https://mirror.example.org/epmc/", "https://mirror.example.org/epmc",
         "https://mirror.example.org/epmc/"},
        {"http://127.0.0.1:8080/lit/epmc", "http://127.0.0.1:8080/lit/epmc",
         "https://europepmc.org"},
        {"http://mirror.example.org", "https://www.ebi.ac.uk", "https://europepmc.org"},
        {"ftp://127.0.0.1/x", "https://www.ebi.ac.uk", "https://europepmc.org"},
        {"  ", "https://www.ebi.ac.uk", "https://europepmc.org"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        qputenv("WORKSTATION_EUROPEPMC_BASE_URL", c.value);
        qputenv("WORKSTATION_EUROPEPMC_LANDING_BASE_URL", c.value);
        const EuropePmcZareveSourceSettings settings = zareveEuropePmcSettingsFromDeployment();
        EXPECT_EQ(settings.serviceBaseUrl, QString::fromUtf8(c.service));
        EXPECT_EQ(settings.landingBaseUrl, QString::fromUtf8(c.landing));
    }
    qunsetenv("WORKSTATION_EUROPEPMC_BASE_URL");
    qunsetenv("WORKSTATION_EUROPEPMC_LANDING_BASE_URL");

    qputenv("WORKSTATION_OPENALEX_LANDING_BASE_URL", "https://openalex.example.org/w");
    EXPECT_EQ(zareveOpenAlexSettingsFromDeployment().landingBaseUrl,
              "https://openalex.example.org/w/");
    qunsetenv("WORKSTATION_OPENALEX_LANDING_BASE_URL");
}

}  // namespace
}  // namespace agent_benches
