#include <gtest/gtest.h>

#include "agent_benches/creative/cloud/creative_bench_cloud_services.h"
#include "agent_benches/creative/creative_spec_fixtures.h"
#include "agent_benches/creative/editor/creative_bench_editor.h"
#include "agent_benches/creative/graph/creative_bench_decompiler.h"
#include "devserver/endpoints/tools_json_endpoints.h"
#include "framework/core/json/format_error.h"
#include "framework/data/network/drisk_dio_exception.h"
#include "models/api/generate_api.h"
#include "support/network_fixture.h"
#include "support/run_task.h"

namespace agent_benches {
namespace {

using namespace creative_fixtures;
using testing_support::runTask;

// Runs `task` and returns the text of what it threw: a server refusal's message, a resource
// exception's code, another exception's what().
template <class T>
QString failureOf(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const framework::DriskDioException& e) {
        return e.message().value_or(QStringLiteral("<no message>"));
    } catch (const CreativeBenchResourceException& e) {
        return e.code();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("<no failure>");
}

CreativeDraftMetadata metadataOf(const CreativeSpec& spec) {
    return {
        spec.title, spec.subtitle, spec.intro, std::nullopt, spec.estimatedMinutes, std::nullopt,
        {}};
}

class CreativeBenchCloudTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        api = std::make_shared<models::GenerateApi>(dioClient);
        drafts = std::make_shared<GenerateApiCreativeDraftPort>(api);
        resources = std::make_unique<CreativeBenchResourceService>(
            drafts, std::make_shared<GenerateApiCreativePublicationPort>(api));
        cloud = std::make_unique<CreativeBenchCloudDraftService>(drafts);
        status = std::make_unique<CreativeBenchPublicationStatusService>(drafts);
    }
    CreativeBenchCloudDraftSaveResult save(const QString& id, const CreativeBenchEditor& editor,
                                           CreativeBenchCloudDraftSession session = {}) {
        return runTask(cloud->save(id, editor, metadataOf(editor.current()), std::move(session)));
    }
    // A draft of the demo account whose content is `json`, as another client would store it.
    QString rawDraft(const QString& json) {
        return QString::number(
            runTask(api->createToolsJson({.name = "外部", .json = json})).toolsJsonId);
    }
    qsizetype requestCount(const char* path) const {
        return server->requestsTo(QLatin1String(path)).size();
    }

    std::shared_ptr<models::GenerateApi> api;
    std::shared_ptr<GenerateApiCreativeDraftPort> drafts;
    std::unique_ptr<CreativeBenchResourceService> resources;
    std::unique_ptr<CreativeBenchCloudDraftService> cloud;
    std::unique_ptr<CreativeBenchPublicationStatusService> status;
};

TEST(CreativeBenchDraftAccessTest, AccessFollowsTheServerStatus) {
    const struct {
        qint64 status;
        CreativeBenchDraftAccess access;
    } cases[] = {
        {2, CreativeBenchDraftAccess::editable},    {1, CreativeBenchDraftAccess::readOnly},
        {3, CreativeBenchDraftAccess::readOnly},    {0, CreativeBenchDraftAccess::unavailable},
        {4, CreativeBenchDraftAccess::unavailable}, {-1, CreativeBenchDraftAccess::unavailable},
    };
    for (const auto& c : cases) EXPECT_EQ(creativeDraftAccessOf(c.status), c.access) << c.status;
}

TEST(CreativeBenchSaveRequestIdTest, OneIdPerContentOfARevision) {
    const QString a = CreativeBenchCloudDraftService::saveRequestId("s", 2, "{\"a\":1}");
    EXPECT_TRUE(a.startsWith("creative-bench-save-s-2-")) << a.toStdString();
    EXPECT_EQ(a.size(), QStringLiteral("creative-bench-save-s-2-").size() + 16);
    EXPECT_EQ(a, CreativeBenchCloudDraftService::saveRequestId("s", 2, "{\"a\":1}"));
    EXPECT_NE(a, CreativeBenchCloudDraftService::saveRequestId("s", 2, "{\"a\":2}"));
    EXPECT_NE(a, CreativeBenchCloudDraftService::saveRequestId("s", 3, "{\"a\":1}"));
    EXPECT_NE(a, CreativeBenchCloudDraftService::saveRequestId("t", 2, "{\"a\":1}"));

    // An update names the server revision it expects.
    const QString b = CreativeBenchCloudDraftService::saveRequestId("s", 2, "{\"a\":1}", 1000);
    EXPECT_TRUE(b.startsWith("creative-bench-save-s-2-")) << b.toStdString();
    EXPECT_NE(b, a);
    EXPECT_EQ(b, CreativeBenchCloudDraftService::saveRequestId("s", 2, "{\"a\":1}", 1000));
    EXPECT_NE(b, CreativeBenchCloudDraftService::saveRequestId("s", 2, "{\"a\":1}", 1001));
}

TEST_F(CreativeBenchCloudTest, IdsThatAreNoPositiveIntegersAreSentNowhere) {
    for (const char* id : {"0", "-3", "12a", "", " 5", "+5", "99999999999999999999"}) {
        const QString draftId = QString::fromLatin1(id);
        EXPECT_EQ(failureOf(resources->open(draftId)), kCreativeDraftInvalidId) << id;
        EXPECT_EQ(failureOf(resources->fork("f", draftId)), kCreativeDraftInvalidId) << id;
        EXPECT_EQ(failureOf(drafts->update({draftId, {"名"}, "{}", 1, "u"})),
                  kCreativeDraftInvalidId)
            << id;
        EXPECT_EQ(
            failureOf(GenerateApiCreativePublicationPort(api).submitForReview({draftId, "r"})),
            kCreativeDraftInvalidId)
            << id;
    }
    for (const char* path : {"/item/getToolsJson", "/item/forkToolsJson", "/item/updateToolsJson",
                             "/item/submitToolsJsonReview"}) {
        EXPECT_EQ(requestCount(path), 0) << path;
    }
}

TEST_F(CreativeBenchCloudTest, SaveCreatesThenUpdatesAgainstTheServerRevision) {
    CreativeBenchEditor editor(workedExample());
    const CreativeBenchCloudDraftSaveResult created = save("c1", editor);
    ASSERT_TRUE(created.isSaved());
    const framework::Json sent = server->requestsTo("/item/createToolsJson").last().body;
    EXPECT_FALSE(sent.contains("toolsJsonId"));
    EXPECT_EQ(sent["name"], "睡眠情况小调查");
    EXPECT_FALSE(sent.contains("userId")) << "the bench always sends the empty binding";
    const QString content = CreativeBenchCloudDraftService::draftContent(*editor.compile().graph);
    EXPECT_EQ(QString::fromStdString(sent["json"].get<std::string>()), content);
    EXPECT_FALSE(content.contains(u'\n')) << "compact";
    EXPECT_EQ(created.session.localRevision, 1);

    // A draft id without a server revision cannot update: it creates another draft.
    const auto again = save("c2", editor, {created.session.draftId, std::nullopt, 1});
    EXPECT_TRUE(again.isSaved());
    EXPECT_NE(again.session.draftId, created.session.draftId);

    for (const char* title : {"二", "三", "四"}) editor.replace(workedExampleTitled(title));
    const auto updated = save("u1", editor, created.session);
    ASSERT_TRUE(updated.isSaved());
    EXPECT_EQ(server->requestsTo("/item/updateToolsJson").last().body["expectedUpdateTime"],
              *created.session.serverRevision);
    EXPECT_EQ(updated.session.draftId, created.session.draftId);
    EXPECT_EQ(updated.session.localRevision, 4) << "history position 3 counted from 1";
    EXPECT_NE(updated.session.serverRevision, created.session.serverRevision);
    EXPECT_EQ(runTask(resources->open(*created.session.draftId)).detail.metadata.name, "四");

    // The caller's session is its own: a stale one fails and leaves nothing changed.
    EXPECT_EQ(failureOf(cloud->save("u2", editor, metadataOf(editor.current()), created.session)),
              "版本冲突");
}

TEST_F(CreativeBenchCloudTest, AFormThatDoesNotCompileSendsNothing) {
    CreativeSpec broken = workedExample();
    broken.title.clear();
    CreativeBenchEditor editor(broken);
    const CreativeBenchCloudDraftSession session{"7", 11, 1};
    const auto result = save("x", editor, session);
    EXPECT_FALSE(result.isSaved());
    EXPECT_FALSE(result.issues.isEmpty());
    EXPECT_EQ(result.session, session);
    EXPECT_EQ(requestCount("/item/updateToolsJson"), 0);
    EXPECT_EQ(requestCount("/item/createToolsJson"), 0);
}

// After undo and an edit the revision number names other content; an id made of the scope and
// the number alone would be answered with the old receipt although the new form was never
// stored.
TEST_F(CreativeBenchCloudTest, ASaveIdReusedForOtherContentIsNoSave) {
    const QString oldId = QStringLiteral("creative-bench-save-scope-2");
    CreativeBenchEditor editor(workedExample());
    const auto first = save("creative-bench-save-scope-1", editor);
    editor.replace(workedExampleTitled("第一版"));
    const auto second = save(oldId, editor, first.session);
    ASSERT_TRUE(second.isSaved());

    editor.undo();
    editor.replace(workedExampleTitled("第二版"));
    ASSERT_EQ(editor.revisionNumber(), 2);
    EXPECT_EQ(failureOf(cloud->save(oldId, editor, metadataOf(editor.current()), second.session)),
              "请求编号已用于其他内容");

    const QString content = CreativeBenchCloudDraftService::draftContent(*editor.compile().graph);
    const QString id = CreativeBenchCloudDraftService::saveRequestId("scope", 2, content);
    const auto resaved = save(id, editor, second.session);
    ASSERT_TRUE(resaved.isSaved());
    const auto stored = runTask(resources->open(*first.session.draftId)).detail;
    EXPECT_EQ(stored.content, content);
    EXPECT_EQ(stored.metadata.name, "第二版");
    // The same content saved again under its id answers the first receipt.
    EXPECT_EQ(save(id, editor, second.session).session, resaved.session);
}

TEST_F(CreativeBenchCloudTest, ReviewMovesADraftThroughItsStatuses) {
    CreativeBenchEditor editor(workedExample());
    const QString id = *save("c", editor).session.draftId;
    EXPECT_EQ(runTask(resources->open(id)).access, CreativeBenchDraftAccess::editable);

    const CreativeBenchReviewPreparation prepared = runTask(resources->prepareReview(id));
    EXPECT_TRUE(prepared.looksLikeWorkflow);
    EXPECT_EQ(prepared.content, prepared.detail.content);
    EXPECT_EQ(
        runTask(resources->submitPreparedReview("creative-bench-submit-" + id, prepared)).status,
        3);
    const auto inReview = runTask(resources->open(id));
    EXPECT_EQ(inReview.detail.status, 3);
    EXPECT_EQ(inReview.access, CreativeBenchDraftAccess::readOnly);
    EXPECT_EQ(failureOf(resources->prepareReview(id)), kCreativeRevisionConflict);

    devserver::publishToolsJson(*server, id.toLongLong());
    const auto published = runTask(status->refresh(id)).detail;
    EXPECT_EQ(published.status, 1);
    EXPECT_EQ(creativeDraftAccessOf(published.status), CreativeBenchDraftAccess::readOnly);
    EXPECT_EQ(failureOf(resources->prepareReview(id)), kCreativeRevisionConflict);

    // A fork is an editable copy of the caller's; only the source id and request id are sent.
    const CreativeDraftReceipt fork = runTask(resources->fork("creative-bench-fork-1", id));
    EXPECT_EQ(
        framework::json::dump(server->requestsTo("/item/forkToolsJson").last().body),
        QStringLiteral(R"({"toolsJsonId":%1,"clientRequestId":"creative-bench-fork-1"})").arg(id));
    const auto copy = runTask(resources->open(fork.draftId));
    EXPECT_EQ(copy.access, CreativeBenchDraftAccess::editable);
    EXPECT_EQ(copy.detail.content, published.content);
    bool listed = false;
    for (const auto& s : runTask(resources->queryMine()).summaries) {
        listed = listed || s.draftId == fork.draftId;
    }
    EXPECT_TRUE(listed);
    EXPECT_EQ(framework::json::dump(server->requestsTo("/item/queryMyToolsJsonPage").last().body),
              R"({"pageNo":1,"pageSize":50})");
}

TEST_F(CreativeBenchCloudTest, SubmissionRefusesADraftChangedSincePreparation) {
    CreativeBenchEditor editor(workedExample());
    const auto saved = save("c", editor);
    const QString id = *saved.session.draftId;

    // Saved again from elsewhere: a new update time.
    const CreativeBenchReviewPreparation before = runTask(resources->prepareReview(id));
    editor.replace(workedExampleTitled("别处"));
    ASSERT_TRUE(save("u", editor, saved.session).isSaved());
    EXPECT_EQ(failureOf(resources->submitPreparedReview("s1", before)), kCreativeRevisionConflict);

    // Other content under the same update time.
    CreativeBenchReviewPreparation prepared = runTask(resources->prepareReview(id));
    prepared.content = prepared.detail.content = QStringLiteral(R"({"id":"x","nodes":{}})");
    EXPECT_EQ(failureOf(resources->submitPreparedReview("s2", prepared)),
              kCreativeRevisionConflict);
    EXPECT_EQ(requestCount("/item/submitToolsJsonReview"), 0);
    EXPECT_EQ(runTask(resources->open(id)).detail.status, 2);
}

TEST_F(CreativeBenchCloudTest, ContentThatIsNoFlowGraphIsNeverSubmitted) {
    for (const char* content : {R"({"id":"g","edges":[]})", R"({"id":1,"nodes":{}})",
                                R"({"id":"g","nodes":[]})", R"(["id","nodes"])", "不是 JSON"}) {
        const QString id = rawDraft(QString::fromUtf8(content));
        const CreativeBenchReviewPreparation prepared = runTask(resources->prepareReview(id));
        EXPECT_FALSE(prepared.looksLikeWorkflow) << content;
        EXPECT_EQ(failureOf(resources->submitPreparedReview("s", prepared)),
                  kCreativeReviewWorkflowInvalid)
            << content;
    }
    EXPECT_EQ(requestCount("/item/submitToolsJsonReview"), 0);
}

TEST_F(CreativeBenchCloudTest, AnotherAccountsDraftIsReadableOnlyOncePublished) {
    CreativeBenchEditor editor(workedExample());
    const QString mine = *save("c", editor).session.draftId;
    const QString published = *save("p", editor).session.draftId;
    devserver::publishToolsJson(*server, published.toLongLong());

    loginAs(server->settings().studioPhone, server->settings().studioPassword);
    EXPECT_TRUE(runTask(resources->queryMine()).summaries.isEmpty()) << "an account without drafts";
    EXPECT_EQ(failureOf(resources->open(mine)), "配置不存在");
    EXPECT_EQ(failureOf(resources->fork("f1", mine)), "配置不存在");
    EXPECT_EQ(runTask(resources->open(published)).access, CreativeBenchDraftAccess::readOnly);
    const auto fork = runTask(resources->fork("f2", published));
    EXPECT_EQ(runTask(resources->open(fork.draftId)).access, CreativeBenchDraftAccess::editable);
    ASSERT_EQ(runTask(resources->queryMine()).summaries.size(), 1);
}

TEST_F(CreativeBenchCloudTest, OnlyTheFirstFiftyDraftsAreListed) {
    // The demo account holds ten seeded drafts: "演示工具" and the nine card-workflow forms.
    devserver::seedToolsJsonDrafts(*server, server->database().demoAccountId(), 50);
    const CreativeDraftPage page = runTask(resources->queryMine());
    ASSERT_EQ(page.summaries.size(), 50) << "of the 60 drafts of the account";
    EXPECT_EQ(page.summaries[0].name, "演示工具");
    EXPECT_EQ(page.summaries[0].status, 2);
    EXPECT_EQ(page.summaries[49].name, "草稿 40");
}

// Integers may arrive as numeric strings or as reals; the draft keeps the decimal id.
// The stand-in's demo forms: the compiled ones reopen as their forms, each edited one is refused
// with its own code.
TEST_F(CreativeBenchCloudTest, TheSeededFormsReopenAndTheEditedOnesAreRefused) {
    struct Case {
        const char* name;
        qint64 status;
        const char* outcome;  // the title reopened, or the refusal's code
    };
    const Case cases[] = {
        {"睡眠情况小调查", 2, "睡眠情况小调查"},
        {"每日状态记录", 1, "每日状态记录"},
        {"情绪与压力自评", 3, "情绪与压力自评"},
        {"每日状态记录", 0, "每日状态记录"},
        {"睡眠调查（已改名）", 2, "creative_bench.decompile.not_canonical"},
        {"睡眠情况小调查", 2, "creative_bench.decompile.not_canonical"},  // a moved node
        {"睡眠情况小调查", 2, "creative_bench.decompile.protocol_unsupported"},
        {"损坏的表单", 2, "creative_bench.decompile.json_invalid"},
        {"没有节点的表单", 2, "creative_bench.decompile.graph_invalid"},
    };
    const CreativeDraftPage page = runTask(resources->queryMine());
    ASSERT_EQ(page.summaries.size(), 10);
    for (qsizetype i = 0; i < std::ssize(cases); ++i) {
        const Case& c = cases[i];
        const CreativeDraftSummary& summary = page.summaries[i + 1];
        SCOPED_TRACE(summary.draftId.toStdString());
        EXPECT_EQ(summary.name, QString::fromUtf8(c.name));
        EXPECT_EQ(summary.status, c.status);
        const CreativeBenchOpenedDraft opened = runTask(resources->open(summary.draftId));
        QString outcome;
        try {
            outcome = CreativeBenchDecompiler().decode(opened.detail).title;
        } catch (const CreativeBenchDecompilationException& e) {
            outcome = e.code();
        }
        EXPECT_EQ(outcome, QString::fromUtf8(c.outcome));
    }
    const CreativeSpec daily = CreativeBenchDecompiler().decode(
        runTask(resources->open(page.summaries[2].draftId)).detail);
    QSet<CreativeCardKind> kinds;
    for (const auto& card : daily.cards) kinds.insert(card->kind);
    EXPECT_EQ(kinds.size(), 7) << "every card kind but the picture";
    EXPECT_FALSE(kinds.contains(CreativeCardKind::image));
}

TEST_F(CreativeBenchCloudTest, ReadsIntegersSentAsTextOrReals) {
    server->injectFault(
        "/item/getToolsJson",
        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":{"id":"42","name":"表单",)"
                            R"("status":"3","authorId":1,"updateTime":1700000000000.0,)"
                            R"("createTime":1,"json":"{}","toolsConfigId":"9","minutes":4.0}})")});
    const CreativeBenchOpenedDraft opened = runTask(resources->open("42"));
    EXPECT_EQ(opened.detail.draftId, "42");
    EXPECT_EQ(opened.detail.status, 3);
    EXPECT_EQ(opened.access, CreativeBenchDraftAccess::readOnly);
    EXPECT_EQ(opened.detail.revision, 1700000000000);
    EXPECT_EQ(opened.detail.toolsConfigId, "9");
    EXPECT_EQ(opened.detail.metadata.minutes, 4);
}

// A backend that sends every integer of a draft as a numeric text.
class CreativeBenchCloudTextIntegersTest : public CreativeBenchCloudTest {
protected:
    devserver::DevServerOptions serverOptions() const override {
        devserver::DevServerOptions options;
        options.settings.toolsJsonIntegersAsText = true;
        return options;
    }
};

TEST_F(CreativeBenchCloudTextIntegersTest, SavesReviewsAndListsAlike) {
    CreativeBenchEditor editor(workedExample());
    const auto created = save("c", editor);
    ASSERT_TRUE(created.isSaved());
    EXPECT_TRUE(server->requestsTo("/item/getToolsJson").isEmpty());
    editor.replace(workedExampleTitled("第二版"));
    const auto updated = save("u", editor, created.session);
    ASSERT_TRUE(updated.isSaved()) << "the text revision went back as a number";
    const QString id = *created.session.draftId;
    const auto prepared = runTask(resources->prepareReview(id));
    EXPECT_EQ(prepared.detail.revision, *updated.session.serverRevision);
    EXPECT_EQ(runTask(resources->submitPreparedReview("s", prepared)).status, 3);
    EXPECT_EQ(runTask(status->refresh(id)).detail.status, 3);
    const auto page = runTask(resources->queryMine());
    ASSERT_EQ(page.summaries.size(), 11) << "the ten seeded drafts and the new one";
    EXPECT_EQ(page.summaries.last().draftId, id);
    EXPECT_EQ(page.summaries.last().status, 3);
}

TEST_F(CreativeBenchCloudTest, APageWithoutResultsIsEmpty) {
    server->injectFault("/item/queryMyToolsJsonPage",
                        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":)"
                                            R"({"page":{"size":50,"total":0,"current":1}}})")});
    EXPECT_TRUE(runTask(resources->queryMine()).summaries.isEmpty());
}

}  // namespace
}  // namespace agent_benches
