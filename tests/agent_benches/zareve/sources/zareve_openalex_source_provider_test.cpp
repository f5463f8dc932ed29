#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "agent_benches/zareve/sources/zareve_openalex_china_source_provider.h"
#include "support/dev_server_fixture.h"
#include "support/run_task.h"
#include "zareve_evidence_fixture.h"

namespace {

using agent_benches::OpenAlexChinaZareveSourceProvider;
using agent_benches::ZareveSourceException;
using agent_benches::ZareveSourceFetchRequest;
using agent_benches::ZareveSourceFreshness;
using agent_benches::ZareveSourceSearchPage;
using agent_benches::ZareveSourceSearchRequest;
using agent_benches_testing::evidenceAnswer;
using agent_benches_testing::evidenceFailureOf;
using framework::Json;
using testing_support::runTask;

const QString kWorksPath = QStringLiteral("/pages/openalex/works");

Json works(int count, int total) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back({{"id", "https://openalex.org/W" + std::to_string(i)},
                        {"title", "Work " + std::to_string(i)}});
    return {{"meta", {{"count", total}}}, {"results", list}};
}

// OpenAlex on the stand-in's outside web, staging into a temporary library folder.
class OpenAlexProviderTest : public testing_support::DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        provider = make();
    }
    std::unique_ptr<OpenAlexChinaZareveSourceProvider> make() {
        return std::make_unique<OpenAlexChinaZareveSourceProvider>(
            _dir.path(), agent_benches::OpenAlexZareveSourceSettings{
                             server->siteUrl() + "/pages/openalex", "https://openalex.example.org/",
                             "https://doi.example.org/"});
    }
    ZareveSourceSearchPage search(const QString& query, std::optional<QString> cursor = {},
                                  int limit = 10) {
        return runTask(provider->search(
            ZareveSourceSearchRequest("openalex_cn", query, limit, std::move(cursor),
                                      ZareveSourceFreshness::noLimit, std::nullopt)));
    }
    QString root() const { return _dir.path(); }

    std::unique_ptr<OpenAlexChinaZareveSourceProvider> provider;

private:
    QTemporaryDir _dir;
};

TEST_F(OpenAlexProviderTest, WorksBecomeMetadataHitsAndChineseQueriesNarrowTheFilter) {
    server->web().setPage(
        kWorksPath,
        evidenceAnswer({{"meta", {{"count", 3}}},
                        {"results", Json::array({{{"id", "https://openalex.org/W123"},
                                                  {"title", " 中国高血压防治指南 "},
                                                  {"doi", "https://doi.example.org/10.1/x"},
                                                  {"language", "ZH"},
                                                  {"publication_year", 2021}},
                                                 {{"id", "W9"}, {"title", "Expert consensus"}},
                                                 {{"id", "W10"}},
                                                 3})}}));
    const ZareveSourceSearchPage page = search("高血压 指南");
    ASSERT_EQ(page.items.size(), 2);
    const auto& guide = page.items[0].fields();
    EXPECT_EQ(guide.hitId, "openalex_cn.W123");
    EXPECT_EQ(guide.title, "中国高血压防治指南");
    EXPECT_EQ(guide.landingUrl, "https://openalex.example.org/W123");
    EXPECT_EQ(guide.sourceType, "guideline");
    EXPECT_EQ(guide.doi, "10.1/x");
    EXPECT_EQ(guide.locator, "OpenAlex:W123;language=zh");
    EXPECT_EQ(guide.summary, "OpenAlex 中国机构关联元数据；年份=2021；未验证全文。");
    const auto& consensus = page.items[1].fields();
    EXPECT_EQ(consensus.sourceType, "consensus");
    EXPECT_EQ(consensus.doi, std::nullopt);
    EXPECT_EQ(consensus.locator, "OpenAlex:W9");
    EXPECT_EQ(consensus.summary, "OpenAlex 中国机构关联元数据；未验证全文。");

    const struct {
        QString query;
        QString filter;
    } filters[] = {
        {"高血压 指南", "institutions.country_code:cn,language:zh"},
        {"hypertension 中文", "institutions.country_code:cn,language:zh"},
        {"hypertension", "institutions.country_code:cn"},
    };
    server->http().clearRequests();
    for (const auto& f : filters) search(f.query);
    const auto sent = server->http().requestsTo(kWorksPath);
    ASSERT_EQ(sent.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[i].query.queryItemValue("filter", QUrl::FullyDecoded), filters[i].filter);
    }
    EXPECT_EQ(sent[2].query.toString(QUrl::FullyDecoded),
              "search=hypertension&per-page=10&page=1&filter=institutions.country_code:cn&"
              "select=id,title,doi,publication_year,language,type,primary_location,open_access,"
              "authorships");
}

TEST_F(OpenAlexProviderTest, PagesFollowTheTotalAndAnEmptyPageEnds) {
    const struct {
        std::optional<QString> cursor;
        int works;
        int total;
        std::optional<QString> next;
    } cases[] = {
        {std::nullopt, 10, 25, "2"}, {"2", 10, 25, "3"},         {"3", 5, 25, std::nullopt},
        {"x", 10, 25, "2"},          {"1", 0, 25, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cursor.value_or("none").toStdString());
        server->web().setPage(kWorksPath, evidenceAnswer(works(c.works, c.total)));
        EXPECT_EQ(search("hypertension", c.cursor).nextCursor, c.next);
    }
}

TEST_F(OpenAlexProviderTest, RefusalsBecomeTheirCodes) {
    const struct {
        const char* name;
        devserver::WebPage answer;
        const char* failure;
    } cases[] = {
        {"429", evidenceAnswer(Json::object(), 429), "ZareveSourceException(rateLimited)"},
        {"403", evidenceAnswer(Json::object(), 403), "ZareveSourceException(transport)"},
        {"500", evidenceAnswer(Json::object(), 500), "ZareveSourceException(transport)"},
        {"no results", evidenceAnswer({{"results", Json::object()}}),
         "ZareveSourceException(transport)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->web().setPage(kWorksPath, c.answer);
        EXPECT_EQ(evidenceFailureOf([&] { search("hypertension"); }), QString::fromUtf8(c.failure));
    }
}

TEST_F(OpenAlexProviderTest, AFetchStagesTheHitAndALaterToolsetStagesItAgain) {
    server->web().setPage(kWorksPath, evidenceAnswer(works(1, 1)));
    const auto hit = search("hypertension").items.first();
    const auto fetched =
        runTask(provider->fetch(ZareveSourceFetchRequest("openalex_cn", "openalex_cn.W0")));
    const QString file = QDir(root()).filePath("source-staging/retrieved/W0/metadata.json");
    QFile staged(file);
    ASSERT_TRUE(staged.open(QIODevice::ReadOnly));
    const QByteArray bytes = staged.readAll();
    EXPECT_EQ(bytes.toStdString(),
              Json({{"providerId", "openalex_cn"},
                    {"hit", hit.toJson()},
                    {"classification", "metadata_only"},
                    {"note",
                     "OpenAlex 中国机构关联公开元数据；未验证官方发布身份、全文许可或全文内容。"}})
                  .dump(2));
    EXPECT_EQ(fetched.artifact.id, "source.openalex_cn-W0");
    EXPECT_EQ(fetched.artifact.digest,
              "sha256:" + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(runTask(provider->fetch(ZareveSourceFetchRequest("openalex_cn", "openalex_cn.W0")))
                  .toJson(),
              fetched.toJson());

    auto later = make();
    EXPECT_EQ(evidenceFailureOf([&] {
                  runTask(later->fetch(ZareveSourceFetchRequest("openalex_cn", "openalex_cn.W0")));
              }),
              "ZareveSourceException(hitUnavailable)");
    runTask(later->search(ZareveSourceSearchRequest("openalex_cn", "hypertension", 10, std::nullopt,
                                                    ZareveSourceFreshness::noLimit, std::nullopt)));
    EXPECT_EQ(
        runTask(later->fetch(ZareveSourceFetchRequest("openalex_cn", "openalex_cn.W0"))).batchId,
        "W0");
}

}  // namespace
