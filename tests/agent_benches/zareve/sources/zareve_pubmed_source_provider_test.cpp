#include "agent_benches/zareve/sources/zareve_pubmed_source_provider.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/dev_server_fixture.h"
#include "support/run_task.h"
#include "zareve_evidence_fixture.h"

namespace {

using agent_benches::PubMedZareveSourceProvider;
using agent_benches::ZareveSourceException;
using agent_benches::ZareveSourceFailureCode;
using agent_benches::ZareveSourceFetchRequest;
using agent_benches::ZareveSourceFreshness;
using agent_benches::ZareveSourceSearchPage;
using agent_benches::ZareveSourceSearchRequest;
using agent_benches_testing::evidenceAnswer;
using agent_benches_testing::evidenceFailureOf;
using framework::Json;
using testing_support::runTask;

const QString kSearchPath = QStringLiteral("/pages/ncbi/entrez/eutils/esearch.fcgi");
const QString kSummaryPath = QStringLiteral("/pages/ncbi/entrez/eutils/esummary.fcgi");

Json esearch(const QStringList& ids, qint64 count) {
    Json list = Json::array();
    for (const QString& id : ids) list.push_back(id);
    return {{"esearchresult", {{"count", QString::number(count)}, {"idlist", list}}}};
}

// PubMed on the stand-in's outside web, staging into a temporary library folder.
class PubMedProviderTest : public testing_support::DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        provider = std::make_unique<PubMedZareveSourceProvider>(
            _dir.path(), agent_benches::PubMedZareveSourceSettings{
                             server->siteUrl() + "/pages/ncbi", "https://pubmed.example.org/"});
    }

    ZareveSourceSearchPage search(std::optional<QString> cursor = std::nullopt, int limit = 20,
                                  const QString& providerId = QStringLiteral("pubmed")) {
        return runTask(provider->search(ZareveSourceSearchRequest(
            providerId, "hypertension guideline", limit, std::move(cursor),
            ZareveSourceFreshness::oneYear, std::nullopt)));
    }
    QString root() const { return _dir.path(); }

    std::unique_ptr<PubMedZareveSourceProvider> provider;

private:
    QTemporaryDir _dir;
};

TEST_F(PubMedProviderTest, SearchTurnsSummariesIntoMetadataHitsInIdOrder) {
    server->web().setPage(kSearchPath, evidenceAnswer(esearch({"11", "12", "13", "14"}, 45)));
    server->web().setPage(
        kSummaryPath,
        evidenceAnswer(
            {{"result",
              {{"uids", {"11", "12", "13", "14"}},
               {"11", {{"title", "ESC Guideline on hypertension"}, {"sortfirstauthor", "Li J"}}},
               {"12", {{"title", "  "}}},
               {"14", {{"title", "Expert Consensus statement"}}},
               {"13", {{"title", "中国高血压防治指南"}}}}}}));

    const ZareveSourceSearchPage page = search();
    ASSERT_EQ(page.items.size(), 3);
    const auto& first = page.items[0].fields();
    EXPECT_EQ(first.hitId, "pubmed.11");
    EXPECT_EQ(first.landingUrl, "https://pubmed.example.org/11/");
    EXPECT_EQ(first.sourceType, "guideline");
    EXPECT_EQ(first.locator, "PMID:11");
    EXPECT_EQ(first.summary, "First author: Li J");
    EXPECT_EQ(first.pmid, "11");
    EXPECT_EQ(page.items[1].fields().hitId, "pubmed.13");
    EXPECT_EQ(page.items[1].fields().sourceType, "literature");
    EXPECT_EQ(page.items[1].fields().summary, std::nullopt);
    EXPECT_EQ(page.items[2].fields().sourceType, "consensus");
    // The blank title is left off but counts towards the cursor: 0 + 4 ids < 45.
    EXPECT_EQ(page.nextCursor, "4");

    const auto sent = server->http().requestsTo(kSearchPath);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].query.toString(QUrl::FullyDecoded),
              "db=pubmed&term=hypertension guideline&retmode=json&retmax=20&retstart=0&"
              "sort=relevance");
    EXPECT_EQ(server->http().requestsTo(kSummaryPath)[0].query.toString(QUrl::FullyDecoded),
              "db=pubmed&id=11,12,13,14&retmode=json");
}

TEST_F(PubMedProviderTest, TheCursorIsTheStartOffsetAndTheCountEndsThePages) {
    const struct {
        std::optional<QString> cursor;
        int ids;
        qint64 count;
        QString retstart;
        std::optional<QString> next;
    } cases[] = {
        {std::nullopt, 20, 45, "0", "20"},
        {"40", 5, 45, "40", std::nullopt},
        {"abc", 2, 10, "0", "2"},
        {"20", 0, 45, "20", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cursor.value_or("none").toStdString());
        server->http().clearRequests();
        QStringList ids;
        Json result = Json::object();
        for (int i = 0; i < c.ids; ++i) {
            ids.append(QString::number(100 + i));
            result[QString::number(100 + i).toStdString()] = {{"title", "Trial " + ids.last()}};
        }
        server->web().setPage(kSearchPath, evidenceAnswer(esearch(ids, c.count)));
        server->web().setPage(kSummaryPath, evidenceAnswer({{"result", result}}));
        const ZareveSourceSearchPage page = search(c.cursor);
        EXPECT_EQ(page.nextCursor, c.next);
        EXPECT_EQ(page.items.size(), c.ids);
        EXPECT_EQ(server->http().requestsTo(kSearchPath)[0].query.queryItemValue("retstart"),
                  c.retstart);
        // No ids: no summary request.
        EXPECT_EQ(server->http().requestsTo(kSummaryPath).isEmpty(), c.ids == 0);
    }
}

TEST_F(PubMedProviderTest, ServiceFailuresBecomeTheirCodes) {
    const struct {
        const char* name;
        devserver::WebPage search;
        devserver::WebPage summary;
        const char* failure;
    } cases[] = {
        {"429 searching", evidenceAnswer(Json::object(), 429), evidenceAnswer(Json::object()),
         "ZareveSourceException(rateLimited)"},
        {"429 summarising", evidenceAnswer(esearch({"1"}, 1)), evidenceAnswer(Json::object(), 429),
         "ZareveSourceException(rateLimited)"},
        {"500 searching", evidenceAnswer(Json::object(), 500), evidenceAnswer(Json::object()),
         "ZareveSourceException(transport)"},
        {"no esearchresult", evidenceAnswer({{"esearchresult", "x"}}),
         evidenceAnswer(Json::object()), "ZareveSourceException(transport)"},
        {"no result", evidenceAnswer(esearch({"1"}, 1)),
         evidenceAnswer({{"result", Json::array()}}), "ZareveSourceException(transport)"},
        {"another provider", evidenceAnswer(esearch({}, 0)), evidenceAnswer(Json::object()),
         "ZareveSourceException(providerUnconfigured)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->web().setPage(kSearchPath, c.search);
        server->web().setPage(kSummaryPath, c.summary);
        const QString providerId =
            QString::fromUtf8(c.name) == "another provider" ? "europepmc" : "pubmed";
        EXPECT_EQ(evidenceFailureOf([&] { search(std::nullopt, 20, providerId); }),
                  QString::fromUtf8(c.failure));
    }
}

TEST_F(PubMedProviderTest, RedirectsAreFollowedOnlyWithinTheService) {
    const QString moved = QStringLiteral("/pages/ncbi/moved/esearch.fcgi");
    server->web().setPage(moved, evidenceAnswer(esearch({}, 0)));
    server->web().setPage(kSummaryPath, evidenceAnswer(Json::object()));
    // "localhost" reaches the same stand-in, but it is another origin than 127.0.0.1.
    QString elsewhere = server->siteUrl() + moved;
    elsewhere.replace("127.0.0.1", "localhost");
    const struct {
        const char* name;
        QString location;
        const char* failure;
    } cases[] = {
        {"same origin", server->siteUrl() + moved, "answered"},
        {"another host", elsewhere, "ZareveSourceException(transport)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->http().clearRequests();
        server->web().setPage(kSearchPath, devserver::WebPage::redirect(c.location.toUtf8()));
        EXPECT_EQ(evidenceFailureOf([&] { search(); }), QString::fromUtf8(c.failure));
        EXPECT_EQ(server->http().requestsTo(moved).size(), c.location == elsewhere ? 0 : 1);
    }
}

// A service that answers its headers and then stalls ends the search after the receive limit of
// 20 seconds instead of holding the agent's turn.
TEST_F(PubMedProviderTest, AStalledServiceEndsTheSearch) {
    devserver::WebPage stalled = evidenceAnswer(esearch({}, 0));
    stalled.bodyDelayMs = 60'000;
    server->web().setPage(kSearchPath, stalled);
    EXPECT_EQ(evidenceFailureOf([&] {
                  runTask(provider->search(ZareveSourceSearchRequest(
                              "pubmed", "stalled", 20, std::nullopt, ZareveSourceFreshness::noLimit,
                              std::nullopt)),
                          std::chrono::seconds(45));
              }),
              "ZareveSourceException(transport)");
}

TEST_F(PubMedProviderTest, TheThirtyFirstSearchFailsWithoutAskingTheService) {
    server->web().setPage(kSearchPath, evidenceAnswer(Json::object(), 500));
    for (int i = 0; i < PubMedZareveSourceProvider::kSearchAllowance; ++i)
        EXPECT_EQ(evidenceFailureOf([&] { search(); }), "ZareveSourceException(transport)");
    server->http().clearRequests();
    EXPECT_EQ(evidenceFailureOf([&] { search(); }), "ZareveSourceException(budgetExceeded)");
    EXPECT_TRUE(server->http().requestsTo(kSearchPath).isEmpty());
}

TEST_F(PubMedProviderTest, AFetchStagesTheHitOnceAndOnlyHitsThisInstanceFound) {
    server->web().setPage(kSearchPath, evidenceAnswer(esearch({"11"}, 1)));
    server->web().setPage(
        kSummaryPath,
        evidenceAnswer({{"result", {{"11", {{"title", "Hypertension guideline"}}}}}}));
    EXPECT_EQ(evidenceFailureOf([&] {
                  runTask(provider->fetch(ZareveSourceFetchRequest("pubmed", "pubmed.11")));
              }),
              "ZareveSourceException(hitUnavailable)");
    const auto hit = search().items.first();

    const auto fetched = runTask(provider->fetch(ZareveSourceFetchRequest("pubmed", "pubmed.11")));
    const QString file = QDir(root()).filePath("source-staging/retrieved/11/metadata.json");
    QFile staged(file);
    ASSERT_TRUE(staged.open(QIODevice::ReadOnly));
    const QByteArray bytes = staged.readAll();
    EXPECT_EQ(
        bytes.toStdString(),
        Json({{"providerId", "pubmed"},
              {"hit", hit.toJson()},
              {"classification", "metadata_only"},
              {"note", "PubMed discovery metadata; full text and license remain unverified."}})
            .dump(2));
    EXPECT_EQ(fetched.artifact.id, "source.pubmed-11");
    EXPECT_EQ(fetched.artifact.digest,
              "sha256:" + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(fetched.batchId, "11");
    EXPECT_EQ(fetched.locator, "PMID:11");

    // The second fetch is the first one again, from memory.
    QFile::remove(file);
    const auto again = runTask(provider->fetch(ZareveSourceFetchRequest("pubmed", "pubmed.11")));
    EXPECT_EQ(again.toJson(), fetched.toJson());
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(evidenceFailureOf([&] {
                  runTask(provider->fetch(ZareveSourceFetchRequest("bocha_web", "pubmed.11")));
              }),
              "ZareveSourceException(providerUnconfigured)");
}

TEST_F(PubMedProviderTest, AHitWhoseIdIsADotFolderIsNotStaged) {
    server->web().setPage(kSearchPath, evidenceAnswer(esearch({"."}, 1)));
    server->web().setPage(kSummaryPath,
                          evidenceAnswer({{"result", {{".", {{"title", "Trial"}}}}}}));
    ASSERT_EQ(search().items.size(), 1);
    EXPECT_EQ(evidenceFailureOf([&] {
                  runTask(provider->fetch(ZareveSourceFetchRequest("pubmed", "pubmed..")));
              }),
              "ZareveSourceException(fetchDenied)");
    EXPECT_FALSE(QDir(QDir(root()).filePath("source-staging")).exists());
}

}  // namespace
