#include "agent_benches/zareve/sources/zareve_bocha_source_provider.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/dev_server_fixture.h"
#include "support/run_task.h"
#include "zareve_evidence_fixture.h"

namespace {

using agent_benches::BochaZareveSourceProvider;
using agent_benches::ZareveBochaSearchMode;
using agent_benches::ZareveSourceException;
using agent_benches::ZareveSourceFetchRequest;
using agent_benches::ZareveSourceFreshness;
using agent_benches::ZareveSourceSearchPage;
using agent_benches::ZareveSourceSearchRequest;
using agent_benches_testing::evidenceAnswer;
using agent_benches_testing::evidenceFailureOf;
using framework::Json;
using testing_support::runTask;

const QString kWebPath = QStringLiteral("/pages/bocha/v1/web-search");
const QString kAiPath = QStringLiteral("/pages/bocha/v1/ai-search");
const QString kQuery = QStringLiteral("高血压 指南");

Json row(const QString& name, const QString& url) { return {{"name", name}, {"url", url}}; }

Json webPages(const Json& rows) { return {{"data", {{"webPages", {{"value", rows}}}}}}; }

// The web search service on the stand-in's outside web, staging into a temporary folder.
class BochaProviderTest : public testing_support::DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        qputenv("WORKSTATION_WEB_SEARCH_BASE_URL", (server->siteUrl() + "/pages/bocha").toUtf8());
        web = std::make_unique<BochaZareveSourceProvider>(" key-123 ", ZareveBochaSearchMode::web,
                                                          _dir.path());
        ai = std::make_unique<BochaZareveSourceProvider>("key-123", ZareveBochaSearchMode::ai,
                                                         _dir.path());
    }
    void TearDown() override {
        qunsetenv("WORKSTATION_WEB_SEARCH_BASE_URL");
        DevServerTest::TearDown();
    }

    static ZareveSourceSearchRequest request(const QString& providerId,
                                             std::optional<QString> cursor = std::nullopt,
                                             int limit = 2,
                                             std::optional<QString> site = std::nullopt) {
        return ZareveSourceSearchRequest(providerId, kQuery, limit, std::move(cursor),
                                         ZareveSourceFreshness::oneWeek, std::move(site));
    }
    QString root() const { return _dir.path(); }

    std::unique_ptr<BochaZareveSourceProvider> web;
    std::unique_ptr<BochaZareveSourceProvider> ai;

private:
    QTemporaryDir _dir;
};

TEST_F(BochaProviderTest, ARowThatBreaksAHitsRulesIsSkippedNotTheWholePage) {
    server->web().setPage(
        kWebPath, evidenceAnswer(webPages(
                      Json::array({{{"name", "Long site"},
                                    {"url", "https://long.example.org/1"},
                                    {"siteName", std::string(501, 's')}},
                                   row("ESC 高血压指南", "https://guide.example.org/esc")}))));
    const ZareveSourceSearchPage page = runTask(web->search(request("bocha_web")));
    ASSERT_EQ(page.items.size(), 1);
    EXPECT_EQ(page.items[0].fields().landingUrl, "https://guide.example.org/esc");
}

TEST_F(BochaProviderTest, WebSearchSendsItsBodyAndMapsRowsToMetadataHits) {
    Json images = Json::array({"http://x.org/a.png", "https://x.org/dup.png"});
    for (int i = 0; i < 30; ++i) images.push_back("https://x.org/" + std::to_string(i) + ".png");
    images.push_back("https://x.org/dup.png");
    server->web().setPage(
        kWebPath,
        evidenceAnswer(webPages(Json::array({{{"title", "ESC 高血压指南"},
                                              {"url", "https://guide.example.org/esc"},
                                              {"snippet", "摘要"},
                                              {"site_name", "ESC"},
                                              {"datePublished", "2024-05-01"},
                                              {"siteIcon", "https://guide.example.org/icon.png"},
                                              {"images", images}},
                                             row("plain http", "http://x.org/p"),
                                             {{"name", "Expert consensus"},
                                              {"url", "https://c.example.org/1"},
                                              {"siteIcon", "https://"}}}))));

    const ZareveSourceSearchPage page =
        runTask(web->search(request("bocha_web", std::nullopt, 2, "WWW.Example.org")));
    ASSERT_EQ(page.items.size(), 2);
    const auto& guide = page.items[0].fields();
    const QByteArray seed = ("bocha_web\n" + kQuery + "\nhttps://guide.example.org/esc").toUtf8();
    EXPECT_EQ(
        guide.hitId,
        "bocha_web." + QCryptographicHash::hash(seed, QCryptographicHash::Sha256).toHex().left(32));
    EXPECT_EQ(guide.sourceType, "guideline");
    EXPECT_EQ(guide.summary, "ESC · 发布时间：2024-05-01 · 摘要");
    EXPECT_EQ(guide.locator, "Bocha:https://guide.example.org/esc");
    EXPECT_EQ(guide.siteIconUrl, "https://guide.example.org/icon.png");
    ASSERT_EQ(guide.imageUrls.size(), 20);
    EXPECT_EQ(guide.imageUrls.first(), "https://x.org/dup.png");
    EXPECT_EQ(guide.imageUrls.last(), "https://x.org/18.png");
    const auto& consensus = page.items[1].fields();
    EXPECT_EQ(consensus.sourceType, "consensus");
    EXPECT_EQ(consensus.summary, std::nullopt);
    EXPECT_EQ(consensus.siteIconUrl, std::nullopt);
    // Two hits for a limit of two: there may be a next page.
    EXPECT_EQ(page.nextCursor, "2");

    const auto sent = server->http().requestsTo(kWebPath);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].body.dump(), Json({{"query", kQuery},
                                         {"summary", true},
                                         {"freshness", "oneWeek"},
                                         {"count", 2},
                                         {"page", 1},
                                         {"site", "WWW.Example.org"}})
                                       .dump());
    QByteArray authorization;
    for (const auto& [name, value] : sent[0].headers) {
        if (name.compare("Authorization", Qt::CaseInsensitive) == 0) authorization = value;
    }
    EXPECT_EQ(authorization, "Bearer key-123");  // the key trimmed
}

TEST_F(BochaProviderTest, AiSearchAsksForReferencesOnlyAndPagesByCursor) {
    server->web().setPage(
        kAiPath, evidenceAnswer({{"references", Json::array({row("A", "https://a.org")})}}));
    const ZareveSourceSearchPage page = runTask(ai->search(request("bocha_ai", "3")));
    EXPECT_EQ(page.items.size(), 1);
    EXPECT_EQ(page.nextCursor, std::nullopt);
    EXPECT_EQ(server->http().requestsTo(kAiPath)[0].body.dump(), Json({{"query", kQuery},
                                                                       {"freshness", "oneWeek"},
                                                                       {"count", 2},
                                                                       {"page", 3},
                                                                       {"answer", false},
                                                                       {"stream", false}})
                                                                     .dump());
    runTask(ai->search(request("bocha_ai", "abc")));
    EXPECT_EQ(server->http().requestsTo(kAiPath)[1].body["page"], 1);
}

TEST_F(BochaProviderTest, RefusalsAndBrokenAnswersBecomeTheirCodes) {
    const struct {
        const char* name;
        QString providerId;
        std::optional<QString> cursor;
        devserver::WebPage page;
        const char* failure;
    } cases[] = {
        {"another mode's id", "bocha_ai", std::nullopt, evidenceAnswer(webPages(Json::array())),
         "ZareveSourceException(providerUnconfigured)"},
        {"page 0", "bocha_web", "0", evidenceAnswer(webPages(Json::array())),
         "ZareveSourceException(hitUnavailable)"},
        {"page 1001", "bocha_web", "1001", evidenceAnswer(webPages(Json::array())),
         "ZareveSourceException(hitUnavailable)"},
        {"401", "bocha_web", std::nullopt, evidenceAnswer(Json::object(), 401),
         "ZareveSourceException(unauthorized)"},
        {"403", "bocha_web", std::nullopt, evidenceAnswer(Json::object(), 403),
         "ZareveSourceException(unauthorized)"},
        {"429", "bocha_web", std::nullopt, evidenceAnswer(Json::object(), 429),
         "ZareveSourceException(rateLimited)"},
        {"404", "bocha_web", std::nullopt, evidenceAnswer(Json::object(), 404),
         "ZareveSourceException(transport)"},
        {"500", "bocha_web", std::nullopt, evidenceAnswer(Json::object(), 500),
         "ZareveSourceException(transport)"},
        {"no list", "bocha_web", std::nullopt, evidenceAnswer({{"data", {{"webPages", 3}}}}),
         "ZareveSourceException(transport)"},
        {"not an object", "bocha_web", std::nullopt, evidenceAnswer(Json::array()),
         "ZareveSourceException(transport)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->web().setPage(kWebPath, c.page);
        EXPECT_EQ(evidenceFailureOf([&] { runTask(web->search(request(c.providerId, c.cursor))); }),
                  QString::fromUtf8(c.failure));
    }
}

TEST_F(BochaProviderTest, TheThirtyFirstSearchIsRefusedWithoutAskingTheService) {
    server->web().setPage(kWebPath, evidenceAnswer(Json::object(), 500));
    for (int i = 0; i < BochaZareveSourceProvider::kSearchAllowance - 1; ++i)
        evidenceFailureOf([&] { runTask(web->search(request("bocha_web"))); });
    // Out-of-range pages count too.
    EXPECT_EQ(evidenceFailureOf([&] { runTask(web->search(request("bocha_web", "0"))); }),
              "ZareveSourceException(hitUnavailable)");
    server->http().clearRequests();
    EXPECT_EQ(evidenceFailureOf([&] { runTask(web->search(request("bocha_web"))); }),
              "ZareveSourceException(budgetExceeded)");
    EXPECT_TRUE(server->http().requestsTo(kWebPath).isEmpty());
}

TEST_F(BochaProviderTest, AFetchStagesTheRowOnceAndALaterToolsetIsRefused) {
    const Json first = {{"name", "ESC 高血压指南"},
                        {"url", "https://guide.example.org/esc"},
                        {"extra", {{"kept", true}}}};
    server->web().setPage(kWebPath, evidenceAnswer(webPages(Json::array({first}))));
    const auto hit = runTask(web->search(request("bocha_web"))).items.first();
    const QString hitId = hit.fields().hitId;

    const auto fetched = runTask(web->fetch(ZareveSourceFetchRequest("bocha_web", hitId)));
    const QString batchId = hitId.mid(QStringLiteral("bocha_web.").size());
    EXPECT_EQ(fetched.batchId, batchId);
    EXPECT_EQ(fetched.artifact.id, "source.bocha_web-" + batchId);
    QFile staged(QDir(root()).filePath("source-staging/retrieved/" + batchId + "/metadata.json"));
    ASSERT_TRUE(staged.open(QIODevice::ReadOnly));
    const QByteArray bytes = staged.readAll();
    EXPECT_EQ(fetched.artifact.digest,
              "sha256:" + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    const Json metadata = framework::json::parse(bytes);
    QStringList keys;
    for (const auto& [key, value] : metadata.items()) keys.append(QString::fromStdString(key));
    EXPECT_EQ(keys, QStringList({"providerId", "providerLabel", "fetchedAt", "classification",
                                 "hit", "webResult", "note"}));
    EXPECT_EQ(metadata["webResult"], first);
    EXPECT_EQ(metadata["hit"], hit.toJson());
    EXPECT_EQ(metadata["providerLabel"], "博查 Web Search");
    EXPECT_TRUE(QString::fromStdString(metadata["fetchedAt"].get<std::string>()).endsWith('Z'));

    EXPECT_EQ(runTask(web->fetch(ZareveSourceFetchRequest("bocha_web", hitId))).toJson(),
              fetched.toJson());
    EXPECT_EQ(evidenceFailureOf([&] {
                  runTask(web->fetch(ZareveSourceFetchRequest("bocha_web", "bocha_web.unknown")));
              }),
              "ZareveSourceException(hitUnavailable)");

    // A new toolset finds the same hit again, but its staging folder is already there.
    BochaZareveSourceProvider later("key-123", ZareveBochaSearchMode::web, root());
    runTask(later.search(request("bocha_web")));
    EXPECT_EQ(evidenceFailureOf(
                  [&] { runTask(later.fetch(ZareveSourceFetchRequest("bocha_web", hitId))); }),
              "ZareveSourceException(fetchDenied)");
}

}  // namespace
