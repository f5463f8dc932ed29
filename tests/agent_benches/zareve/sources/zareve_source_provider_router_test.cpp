#include "agent_benches/zareve/sources/zareve_source_provider_router.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "agent_benches/zareve/sources/zareve_bocha_source_provider.h"
#include "agent_benches/zareve/sources/zareve_europepmc_source_provider.h"
#include "agent_benches/zareve/sources/zareve_openalex_china_source_provider.h"
#include "agent_benches/zareve/sources/zareve_pubmed_source_provider.h"
#include "support/run_task.h"

namespace agent_benches {
namespace {

using testing_support::runTask;

// The catalogue the host builds: three indexes, then the two web-search modes.
QList<ZareveSourceProviderBundle> fullCatalogue(const QString& staging) {
    return {zareveProviderBundle(std::make_shared<EuropePmcZareveSourceProvider>(staging)),
            zareveProviderBundle(std::make_shared<PubMedZareveSourceProvider>(staging)),
            zareveProviderBundle(std::make_shared<OpenAlexChinaZareveSourceProvider>(staging)),
            zareveProviderBundle(std::make_shared<BochaZareveSourceProvider>(
                "  key-123  ", ZareveBochaSearchMode::web, staging)),
            zareveProviderBundle(std::make_shared<BochaZareveSourceProvider>(
                "key-123", ZareveBochaSearchMode::ai, staging))};
}

QString argumentCode(const std::function<void()>& make) {
    try {
        make();
    } catch (const ZareveArgumentError& e) {
        return e.code();
    }
    return {};
}

QString formatCode(const std::function<void()>& make) {
    try {
        make();
    } catch (const ZareveFormatError& e) {
        return e.code();
    } catch (const ZareveArgumentError& e) {
        return QStringLiteral("argument:") + e.code();
    }
    return {};
}

TEST(ZareveSourceRouter, RefusesEmptyAndDuplicateCatalogues) {
    QTemporaryDir staging;
    EXPECT_EQ(argumentCode([] { ZareveSourceProviderRouter({}); }),
              "zareve_source.provider_catalog_empty");
    EXPECT_EQ(argumentCode([&] {
                  ZareveSourceProviderRouter(
                      {zareveProviderBundle(
                           std::make_shared<EuropePmcZareveSourceProvider>(staging.path())),
                       zareveProviderBundle(
                           std::make_shared<EuropePmcZareveSourceProvider>(staging.path()))});
              }),
              "zareve_source.provider_catalog_duplicate");

    const ZareveSourceProviderRouter router(fullCatalogue(staging.path()));
    QStringList ids;
    for (const auto& d : router.descriptors()) ids << d.id;
    EXPECT_EQ(ids, QStringList({"europepmc", "pubmed", "openalex_cn", "bocha_web", "bocha_ai"}));
    EXPECT_EQ(router.descriptors()[0].access, "full_text_candidate");
    EXPECT_TRUE(router.descriptors()[0].fullText);
    EXPECT_EQ(router.descriptors()[4].order, 50);
}

TEST(ZareveSourceRouter, ProvidersItDoesNotHoldAnswerProviderUnconfigured) {
    QTemporaryDir staging;
    ZareveSourceProviderRouter router(fullCatalogue(staging.path()));
    const struct { QString providerId; } cases[] = {{"cnki"}, {"wanfang"}};
    for (const auto& c : cases) {
        const ZareveSourceSearchRequest search(c.providerId, "高血压 指南", 10, std::nullopt,
                                               ZareveSourceFreshness::noLimit, std::nullopt);
        try {
            runTask(router.search(search));
            ADD_FAILURE() << "search answered for " << c.providerId.toStdString();
        } catch (const ZareveSourceException& e) {
            EXPECT_EQ(e.code(), ZareveSourceFailureCode::providerUnconfigured);
            EXPECT_EQ(e.message(), c.providerId);
            EXPECT_STREQ(e.what(), "ZareveSourceException(providerUnconfigured)");
        }
        try {
            runTask(router.fetch(ZareveSourceFetchRequest(c.providerId, c.providerId + ".hit-1")));
            ADD_FAILURE() << "fetch answered for " << c.providerId.toStdString();
        } catch (const ZareveSourceException& e) {
            EXPECT_EQ(e.code(), ZareveSourceFailureCode::providerUnconfigured);
        }
    }
}

TEST(ZareveSourceRouter, NormalizesProviderIds) {
    EXPECT_EQ(zareveNormalizeProviderIds({" pubmed", "europepmc", "pubmed", ""}),
              QStringList({"europepmc", "pubmed"}));
    EXPECT_EQ(argumentCode([] {
                  zareveNormalizeProviderIds({" ", ""});
              }),
              "zareve_source.provider_catalog_empty");
}

TEST(ZareveSourceRouter, CatalogueFollowsTheInputsIntent) {
    QTemporaryDir staging;
    const ZareveSourceProviderRouter router(fullCatalogue(staging.path()));
    const auto idsOf = [](const QStringList& lines) {
        QStringList ids;
        for (const QString& line : lines) ids << line.section(QStringLiteral("（"), 0, 0);
        return ids;
    };
    const struct {
        QString input;
        QStringList ids;
    } cases[] = {
        {"整理中国高血压指南", {"openalex_cn", "bocha_web", "bocha_ai"}},
        {"检索国外英文文献", {"europepmc", "pubmed", "bocha_web", "bocha_ai"}},
        {"随便看看", {"europepmc", "pubmed", "openalex_cn", "bocha_web", "bocha_ai"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(idsOf(zareveProviderCatalogForInput(router.descriptors(), {}, c.input)), c.ids)
            << c.input.toStdString();
    }
    EXPECT_EQ(zareveProviderCatalogForInput(router.descriptors(), {}, "国内指南").first(),
              "openalex_cn（OpenAlex（中国机构/中文公开文献元数据）；语言=zh/en/multi；地区=CN；"
              "类型=literature/guideline/consensus；来源=index；访问=metadata_only）");

    // The international indexes alone cannot serve a Chinese guideline.
    const QList<ZareveSourceProviderDescriptor> indexes = router.descriptors().mid(0, 2);
    EXPECT_EQ(zareveProviderCatalogForInput(indexes, {}, "中国指南"),
              QStringList({"没有匹配的已配置来源（必须报告来源缺口）"}));
    EXPECT_EQ(zareveProviderCatalogForInput({}, {"pubmed"}, "中国指南"), QStringList({"pubmed"}));
}

TEST(ZareveSourceRouter, IntentReadsLanguageRegionAndTypes) {
    const auto intent = ZareveSourceQueryIntent::fromText("中华医学会 中文 共识 与 论文");
    EXPECT_EQ(intent.language, "zh");
    EXPECT_EQ(intent.region, "CN");
    EXPECT_EQ(intent.requestedTypes, QStringList({"consensus", "literature"}));
    EXPECT_EQ(ZareveSourceQueryIntent::fromText("plain"), ZareveSourceQueryIntent{});
}

TEST(ZareveSourceRouter, WebSearchKeyIsCheckedWithoutEnteringTheError) {
    const QString secret = QString(513, QChar('k'));
    for (const QString& key : {QString(), QStringLiteral("ab cd"), secret}) {
        try {
            BochaZareveSourceProvider provider(key, ZareveBochaSearchMode::web, "/tmp");
            ADD_FAILURE() << "key accepted";
        } catch (const ZareveArgumentError& e) {
            EXPECT_EQ(e.code(), "apiKey");
        }
    }
}

TEST(ZareveSourceRequests, SearchArgumentsReadStrictly) {
    const auto read = [](const char* text) {
        return formatCode(
            [&] { ZareveSourceSearchRequest::fromJson(framework::json::parse(QByteArray(text))); });
    };
    const struct {
        const char* json;
        QString code;
    } cases[] = {
        {R"({"providerId":"pubmed","query":"q","limit":5,"cursor":null,"freshness":"oneDay",)"
         R"("site":"WWW.Example.org"})",
         ""},
        {R"({"query":"q","limit":5,"cursor":null,"freshness":"noLimit","site":null})",
         "unknown or missing fields"},
        {R"({"providerId":7,"query":"q","limit":5,"cursor":null,"freshness":"noLimit",)"
         R"("site":null})",
         "missing providerId"},
        {R"({"providerId":"-x","query":"q","limit":5,"cursor":null,"freshness":"noLimit",)"
         R"("site":null})",
         "argument:providerId"},
        {R"({"providerId":"p","query":"  ","limit":5,"cursor":null,"freshness":"noLimit",)"
         R"("site":null})",
         "missing query"},
        {R"({"providerId":"p","query":"q","limit":0,"cursor":null,"freshness":"noLimit",)"
         R"("site":null})",
         "invalid limit"},
        {R"({"providerId":"p","query":"q","limit":51,"cursor":null,"freshness":"noLimit",)"
         R"("site":null})",
         "invalid limit"},
        {R"({"providerId":"p","query":"q","limit":5.0,"cursor":null,"freshness":"noLimit",)"
         R"("site":null})",
         "invalid limit"},
        {R"({"providerId":"p","query":"q","limit":5,"cursor":3,"freshness":"noLimit",)"
         R"("site":null})",
         "invalid cursor"},
        {R"({"providerId":"p","query":"q","limit":5,"cursor":"../up","freshness":"noLimit",)"
         R"("site":null})",
         "argument:cursor"},
        {R"({"providerId":"p","query":"q","limit":5,"cursor":"","freshness":"noLimit",)"
         R"("site":null})",
         "argument:cursor"},
        {R"({"providerId":"p","query":"q","limit":5,"cursor":null,"freshness":"today",)"
         R"("site":null})",
         "invalid freshness"},
        {R"({"providerId":"p","query":"q","limit":5,"cursor":null,"freshness":"noLimit",)"
         R"("site":7})",
         "invalid site"},
        // Exactly the six keys: an absent cursor or site is written as null.
        {R"({"providerId":"p","query":"q","limit":5,"cursor":null,"freshness":"noLimit"})",
         "unknown or missing fields"},
        {R"({"providerId":"p","query":"q","limit":5,"freshness":"noLimit","site":null})",
         "unknown or missing fields"},
        {R"({"providerId":"p","query":"q","limit":5,"cursor":null,"freshness":"noLimit",)"
         R"("site":null,"extra":1})",
         "unknown or missing fields"},
        {R"({"providerId":"p","query":"q","limit":5,"cursor":null,"freshness":"noLimit",)"
         R"("sites":null})",
         "unknown or missing fields"},
        {R"(["p"])", "expected object"},
        // The provider id is read before the query.
        {R"({"providerId":"_p","query":"","limit":5,"cursor":null,"freshness":"noLimit",)"
         R"("site":null})",
         "argument:providerId"},
        {R"({"providerId":".p","query":"q","limit":5,"cursor":null,"freshness":"noLimit",)"
         R"("site":null})",
         "argument:providerId"},
        {R"({"providerId":"p0._:-x","query":"q","limit":1,"cursor":null,"freshness":"noLimit",)"
         R"("site":null})",
         ""},
        {R"({"providerId":"p","query":"q","limit":50,"cursor":null,"freshness":"OneDay",)"
         R"("site":null})",
         "invalid freshness"},
        {R"({"providerId":"p","query":"q","limit":5,"cursor":"a\\b","freshness":"noLimit",)"
         R"("site":null})",
         "argument:cursor"},
        {R"({"providerId":"p","query":"q","limit":5,"cursor":"a/b","freshness":"noLimit",)"
         R"("site":null})",
         "argument:cursor"},
        {R"({"providerId":"p","query":"q","limit":5,"cursor":"a..b","freshness":"noLimit",)"
         R"("site":null})",
         "argument:cursor"},
        {R"({"providerId":"p","query":"q","limit":5,"cursor":null,"freshness":"noLimit",)"
         R"("site":"ab-.example.org"})",
         "argument:site"},
        {R"({"providerId":"p","query":"q","limit":5,"cursor":null,"freshness":"noLimit",)"
         R"("site":"localhost"})",
         "argument:site"},
    };
    for (const auto& c : cases) EXPECT_EQ(read(c.json), c.code) << c.json;

    const auto request = ZareveSourceSearchRequest::fromJson(framework::json::parse(
        QByteArray(R"({"providerId":"pubmed","query":"q","limit":5,"cursor":"c2",)"
                   R"("freshness":"oneDay","site":"WWW.Example.org"})")));
    EXPECT_EQ(request.site(), "WWW.Example.org");
    EXPECT_EQ(request.toJson().dump(),
              R"({"providerId":"pubmed","query":"q","limit":5,"cursor":"c2",)"
              R"("freshness":"oneDay","site":"WWW.Example.org"})");
    EXPECT_EQ(ZareveSourceSearchRequest::fromJson(request.toJson()), request);
    EXPECT_EQ(argumentCode([] {
                  ZareveSourceSearchRequest("p", QString(501, QChar('q')), 1, std::nullopt,
                                            ZareveSourceFreshness::noLimit, std::nullopt);
              }),
              "query");
}

TEST(ZareveSourceRequests, SiteCursorAndQueryKeepTheirLimits) {
    const QString label63(63, QChar('a'));
    const auto site = [](const QString& text) {
        return argumentCode([&] {
            ZareveSourceSearchRequest("p", "q", 5, std::nullopt, ZareveSourceFreshness::noLimit,
                                      text);
        });
    };
    // Labels of 63, 63, 63, 57 and 3 with their dots: 253 characters, then one more.
    const QString site253 =
        QStringList{label63, label63, label63, QString(57, QChar('b')), "org"}.join('.');
    ASSERT_EQ(site253.size(), 253);
    EXPECT_EQ(site(site253), "");
    EXPECT_EQ(site("c" + site253), "site");
    EXPECT_EQ(site(label63 + ".org"), "");
    EXPECT_EQ(site(label63 + "a.org"), "site");
    EXPECT_EQ(site("localhost"), "site");
    EXPECT_EQ(site("EXAMPLE.ORG"), "");

    const auto cursor = [](const QString& text) {
        return argumentCode([&] {
            ZareveSourceSearchRequest("p", "q", 5, text, ZareveSourceFreshness::noLimit,
                                      std::nullopt);
        });
    };
    EXPECT_EQ(cursor(QString(512, QChar('c'))), "");
    EXPECT_EQ(cursor(QString(513, QChar('c'))), "cursor");

    const QString query = "  " + QString(498, QChar('q'));
    const ZareveSourceSearchRequest kept("p", query, 5, std::nullopt,
                                         ZareveSourceFreshness::noLimit, std::nullopt);
    EXPECT_EQ(kept.query(), query);
}

TEST(ZareveSourceRequests, FetchArgumentsReadStrictly) {
    const struct {
        const char* json;
        QString code;
    } cases[] = {
        {R"({"providerId":"pubmed","hitId":"pubmed.123"})", ""},
        {R"({"providerId":"pubmed"})", "unknown or missing fields"},
        {R"({"providerId":"pubmed","hitId":null})", "missing hitId"},
        {R"({"providerId":7,"hitId":"x"})", "missing providerId"},
        {R"({"providerId":"pubmed","hitId":"../etc"})", "argument:hitId"},
        {R"([1])", "expected object"},
        {R"({"providerId":"pubmed","hitId":"pubmed.1","query":"q"})", "unknown or missing fields"},
        {R"({"providerId":"-x","hitId":7})", "argument:providerId"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            formatCode([&] {
                ZareveSourceFetchRequest::fromJson(framework::json::parse(QByteArray(c.json)));
            }),
            c.code)
            << c.json;
    }
}

ZareveSourceHitFields validHit() {
    ZareveSourceHitFields f;
    f.hitId = "pubmed.123";
    f.providerId = "pubmed";
    f.title = "Hypertension guideline";
    f.landingUrl = "https://pubmed.ncbi.nlm.nih.gov/123/";
    f.sourceType = "guideline";
    f.licenseStatus = ZareveSourceLicenseStatus::publicLicense;
    f.locator = "PMID:123";
    f.pmid = "123";
    f.imageUrls = {"https://example.org/a.png"};
    return f;
}

TEST(ZareveSourceHitTest, EnforcesItsRulesNamedAfterTheField) {
    const struct {
        void (*change)(ZareveSourceHitFields&);
        QString code;
    } cases[] = {
        {[](ZareveSourceHitFields&) {}, ""},
        {[](ZareveSourceHitFields& f) { f.hitId = "europepmc.1"; }, "hitId"},
        {[](ZareveSourceHitFields& f) { f.providerId = " pubmed"; }, "providerId"},
        // The hit id is checked first.
        {[](ZareveSourceHitFields& f) {
             f.hitId = "_1";
             f.providerId = " pubmed";
         },
         "hitId"},
        {[](ZareveSourceHitFields& f) { f.title = " "; }, "invalid discovery hit"},
        {[](ZareveSourceHitFields& f) { f.landingUrl = "http://x.org"; }, "invalid discovery hit"},
        {[](ZareveSourceHitFields& f) { f.sourceType = "review"; }, "sourceType"},
        {[](ZareveSourceHitFields& f) { f.locator = ""; }, "locator"},
        {[](ZareveSourceHitFields& f) { f.doi = QString(201, QChar('1')); }, "id"},
        {[](ZareveSourceHitFields& f) { f.siteName = " "; }, "siteName"},
        {[](ZareveSourceHitFields& f) { f.siteIconUrl = "https://"; }, "siteIconUrl"},
        {[](ZareveSourceHitFields& f) { f.publishedAt = ""; }, "publishedAt"},
        {[](ZareveSourceHitFields& f) { f.imageUrls = {"ftp://x.org/a"}; }, "imageUrls"},
        {[](ZareveSourceHitFields& f) { f.imageUrls = QStringList(21, "https://x.org/a"); },
         "imageUrls"},
    };
    for (const auto& c : cases) {
        ZareveSourceHitFields f = validHit();
        c.change(f);
        EXPECT_EQ(argumentCode([&] { ZareveSourceHit{f}; }), c.code) << c.code.toStdString();
    }
}

TEST(ZareveSourceHitTest, WrittenFormsKeepTheirKeyOrder) {
    const ZareveSourceHit hit(validHit());
    EXPECT_EQ(
        hit.toJson().dump(),
        R"({"hitId":"pubmed.123","providerId":"pubmed","title":"Hypertension guideline",)"
        R"("landingUrl":"https://pubmed.ncbi.nlm.nih.gov/123/","sourceType":"guideline",)"
        R"("availability":"metadata_only","licenseStatus":"public","locator":"PMID:123",)"
        R"("summary":null,"doi":null,"pmid":"123","pmcid":null,"siteName":null,)"
        R"("siteIconUrl":null,"publishedAt":null,"imageUrls":["https://example.org/a.png"]})");
    const ZareveSourceSearchPage page{"pubmed", "q", {hit}, std::nullopt};
    const Json written = page.toJson();
    EXPECT_EQ(written["schemaVersion"], "zareve-source-search/v3");
    EXPECT_TRUE(written["nextCursor"].is_null());
    EXPECT_EQ(written["items"][0], hit.toJson());

    const ZareveFetchedSource fetched{{"source.pubmed-123", "sha256:" + QString(64, QChar('b'))},
                                      "pubmed",
                                      "pubmed-123",
                                      "https://pubmed.ncbi.nlm.nih.gov/123/",
                                      ZareveSourceAvailability::fullTextCandidate,
                                      ZareveSourceLicenseStatus::unknown,
                                      "PMID:123"};
    EXPECT_EQ(fetched.toJson().dump(),
              R"({"schemaVersion":"zareve-source-fetch/v1","artifact":{"id":"source.pubmed-123",)"
              R"("digest":"sha256:)" +
                  std::string(64, 'b') +
                  R"("},"sourceId":"source.pubmed-123","providerId":"pubmed",)"
                  R"("batchId":"pubmed-123","landingUrl":"https://pubmed.ncbi.nlm.nih.gov/123/",)"
                  R"("availability":"full_text_candidate","licenseStatus":"unknown",)"
                  R"("locator":"PMID:123"})");
}

}  // namespace
}  // namespace agent_benches
