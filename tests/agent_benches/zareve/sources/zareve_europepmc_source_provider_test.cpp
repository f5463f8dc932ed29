#include "agent_benches/zareve/sources/zareve_europepmc_source_provider.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

#include "support/dev_server_fixture.h"
#include "support/run_task.h"
#include "support/test_files.h"
#include "zareve_evidence_fixture.h"

namespace {

using agent_benches::EuropePmcZareveSourceProvider;
using agent_benches::ZareveFetchedSource;
using agent_benches::ZareveSourceAvailability;
using agent_benches::ZareveSourceException;
using agent_benches::ZareveSourceFetchRequest;
using agent_benches::ZareveSourceFreshness;
using agent_benches::ZareveSourceLicenseStatus;
using agent_benches::ZareveSourceSearchPage;
using agent_benches::ZareveSourceSearchRequest;
using agent_benches_testing::evidenceAnswer;
using agent_benches_testing::evidenceFailureOf;
using framework::Json;
using testing_support::runTask;

const QString kEuropePmcSearchPath =
    QStringLiteral("/pages/epmc/europepmc/webservices/rest/search");

devserver::WebPage epmcResults(const Json& rows, const Json& next = nullptr) {
    return evidenceAnswer(QByteArray::fromStdString(
        Json({{"resultList", {{"result", rows}}}, {"nextCursorMark", next}}).dump()));
}

Json epmcArticle(const QString& id, const QString& source = "MED") {
    return {{"id", id}, {"source", source}, {"title", "Article " + id}};
}

QString epmcSha256Of(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return "sha256:" + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

// Europe PMC on the stand-in's outside web, staging into a temporary library folder.
class EuropePmcProviderTest : public testing_support::DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        provider = make();
    }
    std::unique_ptr<EuropePmcZareveSourceProvider> make() {
        return std::make_unique<EuropePmcZareveSourceProvider>(
            _dir.path(), agent_benches::EuropePmcZareveSourceSettings{
                             server->siteUrl() + "/pages/epmc", "https://epmc.example.org"});
    }
    ZareveSourceSearchPage search(std::optional<QString> cursor = std::nullopt, int limit = 25,
                                  EuropePmcZareveSourceProvider* from = nullptr) {
        return runTask((from ? from : provider.get())
                           ->search(ZareveSourceSearchRequest(
                               "europepmc", "hypertension", limit, std::move(cursor),
                               ZareveSourceFreshness::noLimit, std::nullopt)));
    }
    ZareveFetchedSource fetch(const QString& hitId, EuropePmcZareveSourceProvider* from = nullptr) {
        return runTask(
            (from ? from : provider.get())->fetch(ZareveSourceFetchRequest("europepmc", hitId)));
    }
    QString stagingOf(const ZareveFetchedSource& fetched) const {
        return QDir(_dir.path()).filePath("source-staging/retrieved/" + fetched.batchId);
    }
    void serveFullText(const QString& pmcid, const QByteArray& xml) {
        server->web().setPage("/pages/epmc/europepmc/webservices/rest/" + pmcid + "/fullTextXML",
                              evidenceAnswer(xml, 200, "application/xml"));
    }

    std::unique_ptr<EuropePmcZareveSourceProvider> provider;

private:
    QTemporaryDir _dir;
};

TEST_F(EuropePmcProviderTest, SearchMapsRowsAndShowsEachArticleOncePerQuery) {
    Json open = epmcArticle("PMC77", "PMC");
    open["pmcid"] = "PMC77";
    open["isOpenAccess"] = "Y";
    open["pmid"] = "9001";
    open["pubType"] = "Practice Guideline";
    open["doi"] = "10.1/ABC";
    Json noPmcid = epmcArticle("55");
    noPmcid["isOpenAccess"] = "Y";
    Json sameDoi = epmcArticle("56");
    sameDoi["doi"] = "10.1/abc";
    server->web().setPage(kEuropePmcSearchPath,
                          epmcResults(Json::array({open,
                                                   noPmcid,
                                                   sameDoi,
                                                   {{"id", "x"}, {"source", "MED"}},
                                                   epmcArticle("--", "MED")}),
                                      " next-1 "));

    const ZareveSourceSearchPage first = search();
    ASSERT_EQ(first.items.size(), 2);
    const auto& guideline = first.items[0].fields();
    EXPECT_EQ(guideline.hitId, "europepmc.pmc.pmc77");
    EXPECT_EQ(guideline.landingUrl, "https://epmc.example.org/article/PMC/PMC77");
    EXPECT_EQ(guideline.sourceType, "guideline");
    EXPECT_EQ(guideline.locator, "PMC:PMC77");
    EXPECT_EQ(guideline.pmid, "9001");
    EXPECT_EQ(guideline.availability, ZareveSourceAvailability::fullTextCandidate);
    EXPECT_EQ(guideline.licenseStatus, ZareveSourceLicenseStatus::publicLicense);
    const auto& metadataOnly = first.items[1].fields();
    EXPECT_EQ(metadataOnly.pmid, "55");
    EXPECT_EQ(metadataOnly.availability, ZareveSourceAvailability::metadataOnly);
    EXPECT_EQ(metadataOnly.licenseStatus, ZareveSourceLicenseStatus::unknown);
    EXPECT_EQ(first.nextCursor, "next-1");
    const auto sent = server->http().requestsTo(kEuropePmcSearchPath);
    EXPECT_EQ(sent[0].query.toString(QUrl::FullyDecoded),
              "query=hypertension&format=json&resultType=core&pageSize=25");

    // A cursor page skips what the query showed; a first page again forgets it.
    EXPECT_TRUE(search("next-1").items.isEmpty());
    EXPECT_EQ(server->http().requestsTo(kEuropePmcSearchPath)[1].query.queryItemValue("cursorMark"),
              "next-1");
    EXPECT_EQ(search().items.size(), 2);
}

TEST_F(EuropePmcProviderTest, SearchStatusesAndShapesBecomeTheirCodes) {
    const struct {
        const char* name;
        devserver::WebPage answer;
        const char* failure;
    } cases[] = {
        {"401", evidenceAnswer(QByteArray("{}"), 401), "ZareveSourceException(unauthorized)"},
        {"429", evidenceAnswer(QByteArray("{}"), 429), "ZareveSourceException(rateLimited)"},
        {"302", evidenceAnswer(QByteArray("{}"), 302), "ZareveSourceException(fetchDenied)"},
        {"404", evidenceAnswer(QByteArray("{}"), 404), "ZareveSourceException(transport)"},
        {"500", evidenceAnswer(QByteArray("{}"), 500), "ZareveSourceException(transport)"},
        {"no result list", evidenceAnswer(QByteArray(R"({"resultList": {"result": {}}})")),
         "ZareveSourceException(transport)"},
        {"a row that is no object",
         evidenceAnswer(QByteArray(R"({"resultList": {"result": [3]}})")),
         "ZareveSourceException(transport)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->web().setPage(kEuropePmcSearchPath, c.answer);
        EXPECT_EQ(evidenceFailureOf([&] { search(); }), QString::fromUtf8(c.failure));
    }
}

TEST_F(EuropePmcProviderTest, AnOpenAccessFetchStagesTheXmlItsTextAndAManifest) {
    Json open = epmcArticle("PMC77", "PMC");
    open["pmcid"] = "PMC77";
    open["isOpenAccess"] = true;
    Json empty = epmcArticle("PMC78", "PMC");
    empty["pmcid"] = "PMC78";
    empty["isOpenAccess"] = "Y";
    server->web().setPage(kEuropePmcSearchPath,
                          epmcResults(Json::array({open, empty, epmcArticle("12345")})));
    search();
    serveFullText("PMC77", "<article><p>A &amp;amp; B &lt;2&gt;</p>\n\n<p>C</p></article>");
    serveFullText("PMC78", "<article> </article>");

    const ZareveFetchedSource full = fetch("europepmc.pmc.pmc77");
    const QDir staged(stagingOf(full));
    EXPECT_EQ(full.availability, ZareveSourceAvailability::fullTextCandidate);
    EXPECT_EQ(full.artifact.id, "source." + full.batchId);
    EXPECT_EQ(full.artifact.digest, epmcSha256Of(staged.filePath("source-manifest.json")));
    QFile text(staged.filePath("files/extracted.txt"));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(text.readAll(), "A &amp; B <2> C");
    QFile manifestFile(staged.filePath("source-manifest.json"));
    ASSERT_TRUE(manifestFile.open(QIODevice::ReadOnly));
    const Json manifest = framework::json::parse(manifestFile.readAll());
    ASSERT_EQ(manifest["files"].size(), 3);
    EXPECT_EQ(manifest["files"][1]["path"], "files/original.xml");
    EXPECT_EQ(manifest["files"][1]["sha256"].get<QString>(),
              epmcSha256Of(staged.filePath("files/original.xml")));
    EXPECT_EQ(manifest["licenseStatus"], "public");

    const ZareveFetchedSource bare = fetch("europepmc.pmc.pmc78");
    EXPECT_EQ(bare.availability, ZareveSourceAvailability::metadataOnly);
    EXPECT_EQ(bare.licenseStatus, ZareveSourceLicenseStatus::publicLicense);
    EXPECT_TRUE(QFile::exists(QDir(stagingOf(bare)).filePath("files/original.xml")));
    EXPECT_FALSE(QFile::exists(QDir(stagingOf(bare)).filePath("files/extracted.txt")));

    const ZareveFetchedSource metadata = fetch("europepmc.med.12345");
    EXPECT_EQ(metadata.availability, ZareveSourceAvailability::metadataOnly);
    EXPECT_FALSE(QFile::exists(QDir(stagingOf(metadata)).filePath("files/original.xml")));
    EXPECT_EQ(fetch("europepmc.med.12345").toJson(), metadata.toJson());
    EXPECT_EQ(evidenceFailureOf([&] { fetch("europepmc.med.999"); }),
              "ZareveSourceException(hitUnavailable)");
}

TEST_F(EuropePmcProviderTest, TheFullTextAllowanceIsTwentyMebibytesInAll) {
    Json rows = Json::array();
    for (const char* id : {"PMC1", "PMC2"}) {
        Json row = epmcArticle(id, "PMC");
        row["pmcid"] = id;
        row["isOpenAccess"] = "Y";
        rows.push_back(row);
    }
    server->web().setPage(kEuropePmcSearchPath, epmcResults(rows));
    search();
    const QByteArray whole =
        "<a>" + QByteArray(EuropePmcZareveSourceProvider::kFullTextByteAllowance - 7, 'x') + "</a>";
    ASSERT_EQ(whole.size(), EuropePmcZareveSourceProvider::kFullTextByteAllowance);
    serveFullText("PMC1", whole);
    serveFullText("PMC2", "<a>y</a>");
    EXPECT_EQ(fetch("europepmc.pmc.pmc1").availability,
              ZareveSourceAvailability::fullTextCandidate);
    EXPECT_EQ(evidenceFailureOf([&] { fetch("europepmc.pmc.pmc2"); }),
              "ZareveSourceException(budgetExceeded)");
    // The failed fetch left no folder behind to restore.
    const QDir retrieved(QDir(stagingOf(fetch("europepmc.pmc.pmc1"))).filePath(".."));
    EXPECT_EQ(retrieved.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

// A Europe PMC on loopback whose full texts send `sent` bytes of a body of `length` and then
// stall with the connection open, declaring the length or not (then the body ends at the close).
class StallingEuropePmc {
public:
    struct FullText {
        qint64 length = 0;
        qint64 sent = 0;
        bool declared = true;
    };

    StallingEuropePmc() {
        _server.listen(QHostAddress::LocalHost);
        QObject::connect(&_server, &QTcpServer::newConnection, &_server, [this] {
            while (QTcpSocket* socket = _server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { answer(socket); });
            }
        });
    }
    QString baseUrl() const { return "http://127.0.0.1:" + QString::number(_server.serverPort()); }
    void setArticles(const QStringList& pmcids) { _pmcids = pmcids; }
    void setFullText(const QString& pmcid, FullText text) { _texts.insert(pmcid, text); }

private:
    void answer(QTcpSocket* socket) {
        // Kept on the socket, not by its address: a later connection may get a freed socket's
        // address and must not answer the earlier one's request.
        const QByteArray request = socket->property("request").toByteArray() + socket->readAll();
        socket->setProperty("request", request);
        if (!request.contains("\r\n\r\n")) return;
        const QByteArray path = request.split(' ').value(1);
        if (path.contains("/search")) {
            Json rows = Json::array();
            for (const QString& pmcid : _pmcids)
                rows.push_back({{"id", pmcid},
                                {"source", "PMC"},
                                {"title", "Article " + pmcid},
                                {"pmcid", pmcid},
                                {"isOpenAccess", "Y"}});
            const QByteArray body =
                QByteArray::fromStdString(Json({{"resultList", {{"result", rows}}}}).dump());
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                          QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
            socket->disconnectFromHost();
            return;
        }
        const FullText text = _texts.value(QString::fromLatin1(path.split('/').value(4)));
        QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\n";
        if (text.declared) head += "Content-Length: " + QByteArray::number(text.length) + "\r\n";
        socket->write(head + "Connection: close\r\n\r\n");
        socket->write("<a>" + QByteArray(text.sent - 3, 'x'));
        if (text.sent == text.length) socket->disconnectFromHost();
    }

    QTcpServer _server;
    QStringList _pmcids;
    QHash<QString, FullText> _texts;
};

// The allowance is held while a full text arrives: a body past what is left stops the transfer
// within 1 MiB past the allowance, with or without a declared length, so a service that keeps
// sending cannot hold the fetch or fill the memory.
TEST(EuropePmcFullTextAllowance, ABodyPastWhatIsLeftStopsWhileItArrives) {
    constexpr qint64 allowance = EuropePmcZareveSourceProvider::kFullTextByteAllowance;
    constexpr qint64 past = 1024 * 1024 - 1;
    using Text = StallingEuropePmc::FullText;
    const struct {
        const char* name;
        std::optional<Text> before;  // a full text fetched first, whole
        Text text;
    } cases[] = {
        {"a declared length past the allowance",
         std::nullopt,
         {allowance + 10 * past, allowance + past, true}},
        {"no declared length", std::nullopt, {allowance + 10 * past, allowance + past, false}},
        {"past what an earlier full text left",
         Text{15 << 20, 15 << 20, true},
         {10 << 20, (5 << 20) + past, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StallingEuropePmc service;
        service.setArticles({"PMC1", "PMC2"});
        if (c.before) service.setFullText("PMC1", *c.before);
        service.setFullText("PMC2", c.text);
        QTemporaryDir dir;
        EuropePmcZareveSourceProvider provider(
            dir.path(), agent_benches::EuropePmcZareveSourceSettings{service.baseUrl(),
                                                                     "https://epmc.example.org"});
        runTask(provider.search(ZareveSourceSearchRequest(
            "europepmc", "q", 25, std::nullopt, ZareveSourceFreshness::noLimit, std::nullopt)));
        if (c.before) {
            EXPECT_EQ(
                runTask(provider.fetch(ZareveSourceFetchRequest("europepmc", "europepmc.pmc.pmc1")))
                    .availability,
                ZareveSourceAvailability::fullTextCandidate);
        }
        EXPECT_EQ(evidenceFailureOf([&] {
                      runTask(provider.fetch(
                          ZareveSourceFetchRequest("europepmc", "europepmc.pmc.pmc2")));
                  }),
                  "ZareveSourceException(budgetExceeded)");
        const QDir retrieved(QDir(dir.path()).filePath("source-staging/retrieved"));
        EXPECT_EQ(retrieved.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), c.before ? 1 : 0);
    }
}

TEST_F(EuropePmcProviderTest, ALaterToolsetRestoresAStagedSourceOnlyWhenItsRecordsAgree) {
    server->web().setPage(kEuropePmcSearchPath,
                          epmcResults(Json::array({epmcArticle("1"), epmcArticle("2")})));
    search();
    const ZareveFetchedSource first = fetch("europepmc.med.1");
    const ZareveFetchedSource second = fetch("europepmc.med.2");

    auto later = make();
    search(std::nullopt, 25, later.get());
    const QString manifest = QDir(stagingOf(first)).filePath("source-manifest.json");
    testing_support::writeFile(manifest,
                               "{\"manifestVersion\": 1, \"sourceId\": \"europepmc\", "
                               "\"importOwner\": \"zareve-bench\", \"sourceOrganization\""
                               ": \"Europe PMC\", \"files\": [], \"licenseStatus\": "
                               "\"restricted\"}");
    const ZareveFetchedSource restored = fetch("europepmc.med.1", later.get());
    EXPECT_EQ(restored.artifact.digest, epmcSha256Of(manifest));
    EXPECT_EQ(restored.licenseStatus, ZareveSourceLicenseStatus::restricted);
    EXPECT_EQ(restored.availability, ZareveSourceAvailability::metadataOnly);

    const QString other = QDir(stagingOf(second)).filePath("source-manifest.json");
    testing_support::writeFile(other,
                               "{\"manifestVersion\": 1, \"sourceId\": \"europepmc\", "
                               "\"importOwner\": \"someone-else\", \"sourceOrganization\": "
                               "\"Europe PMC\", \"files\": []}");
    EXPECT_EQ(evidenceFailureOf([&] { fetch("europepmc.med.2", later.get()); }),
              "ZareveSourceException(fetchDenied)");
}

TEST_F(EuropePmcProviderTest, ARestoredSourceIsRefusedWhenAListedFileChanged) {
    const struct {
        const char* name;
        std::function<void(const QDir& staged)> change;
        const char* failure;
    } cases[] = {
        {"untouched", [](const QDir&) {}, "answered"},
        {"the extracted text edited",
         [](const QDir& staged) {
             testing_support::writeFile(staged.filePath("files/extracted.txt"), "B");
         },
         "ZareveSourceException(fetchDenied)"},
        {"the original XML edited",
         [](const QDir& staged) {
             testing_support::writeFile(staged.filePath("files/original.xml"), "<a>B</a>");
         },
         "ZareveSourceException(fetchDenied)"},
        {"the original XML gone",
         [](const QDir& staged) { QFile::remove(staged.filePath("files/original.xml")); },
         "ZareveSourceException(fetchDenied)"},
        {"an entry naming a file outside the folder",
         [](const QDir& staged) {
             const QString outside = staged.filePath("../outside.txt");
             testing_support::writeFile(outside, "A");
             const QString path = staged.filePath("source-manifest.json");
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadOnly));
             Json manifest = framework::json::parse(file.readAll());
             file.close();
             manifest["files"].push_back(
                 {{"path", "../outside.txt"}, {"sha256", epmcSha256Of(outside).toStdString()}});
             testing_support::writeFile(path, QByteArray::fromStdString(manifest.dump(2)));
         },
         "ZareveSourceException(fetchDenied)"},
    };
    Json rows = Json::array();
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QString pmcid = "PMC" + QString::number(i + 1);
        Json row = epmcArticle(pmcid, "PMC");
        row["pmcid"] = pmcid;
        row["isOpenAccess"] = "Y";
        rows.push_back(row);
        serveFullText(pmcid, "<a>A</a>");
    }
    server->web().setPage(kEuropePmcSearchPath, epmcResults(rows));
    search();
    auto later = make();
    search(std::nullopt, 25, later.get());
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].name);
        const QString hitId = "europepmc.pmc.pmc" + QString::number(i + 1);
        const ZareveFetchedSource staged = fetch(hitId);
        cases[i].change(QDir(stagingOf(staged)));
        EXPECT_EQ(evidenceFailureOf([&] {
                      EXPECT_EQ(fetch(hitId, later.get()).availability,
                                ZareveSourceAvailability::fullTextCandidate);
                  }),
                  QString::fromUtf8(cases[i].failure));
    }
}

// Spins the event loop without waiting, so what a worker does meanwhile is seen as it happens.
template <class Condition>
bool epmcSpinUntil(Condition condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > 60'000) return false;
        QCoreApplication::processEvents();
    }
    return true;
}

// The staging of a full text (its files, digests and text) runs off the UI thread, whose event
// loop goes on meanwhile; the provider, the turn or the fetch's caller may go then, and the fetch
// still stages the whole source, which a provider that went does not remember and a later
// toolset restores.
TEST_F(EuropePmcProviderTest, AFullTextIsStagedWhileTheUiThreadGoesOn) {
    enum class Meanwhile { providerGoes, turnStops, callerGoes };
    const struct {
        const char* name;
        Meanwhile meanwhile;
    } cases[] = {
        {"the provider goes", Meanwhile::providerGoes},
        {"the turn stops", Meanwhile::turnStops},
        {"the caller drops the fetch", Meanwhile::callerGoes},
    };
    Json open = epmcArticle("PMC7", "PMC");
    open["pmcid"] = "PMC7";
    open["isOpenAccess"] = "Y";
    server->web().setPage(kEuropePmcSearchPath, epmcResults(Json::array({open})));
    QByteArray xml = "<article><body>";
    while (xml.size() < (8 << 20))
        xml += "<p>Blood pressure &lt; 130 mmHg &amp; µ-albuminuria</p>\n";
    serveFullText("PMC7", xml + "</body></article>");
    const QString fullTextPath = "/pages/epmc/europepmc/webservices/rest/PMC7/fullTextXML";

    struct Outcome {
        bool ended = false;
        std::optional<ZareveFetchedSource> fetched;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir library;
        const agent_benches::EuropePmcZareveSourceSettings settings{
            server->siteUrl() + "/pages/epmc", "https://epmc.example.org"};
        auto own = std::make_unique<EuropePmcZareveSourceProvider>(library.path(), settings);
        search(std::nullopt, 25, own.get());
        const qsizetype downloads = server->http().requestsTo(fullTextPath).size();
        framework::CancelToken cancel;
        std::optional<QCoro::Task<ZareveFetchedSource>> fetching =
            own->fetch(ZareveSourceFetchRequest("europepmc", "europepmc.pmc.pmc7"), cancel);
        auto outcome = std::make_shared<Outcome>();
        std::optional<QCoro::Task<>> caller;
        if (c.meanwhile != Meanwhile::callerGoes) {
            caller = [](QCoro::Task<ZareveFetchedSource> fetch,
                        std::shared_ptr<Outcome> into) -> QCoro::Task<> {
                try {
                    into->fetched = co_await std::move(fetch);
                } catch (...) {
                }
                into->ended = true;
            }(std::move(*fetching), outcome);
        }
        const QDir retrieved(QDir(library.path()).filePath("source-staging/retrieved"));
        const QStringList folders = retrieved.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        ASSERT_EQ(folders.size(), 1);
        const QDir staged(retrieved.filePath(folders[0]));
        ASSERT_TRUE(
            epmcSpinUntil([&] { return QFile::exists(staged.filePath("files/original.xml")); }));
        // The XML is on disk and its text not yet: the UI thread is free while they are written.
        EXPECT_FALSE(QFile::exists(staged.filePath("source-manifest.json")));
        EXPECT_FALSE(outcome->ended);
        switch (c.meanwhile) {
            case Meanwhile::providerGoes:
                own.reset();
                break;
            case Meanwhile::turnStops:
                cancel.cancel();
                break;
            case Meanwhile::callerGoes:
                fetching.reset();
                break;
        }
        ASSERT_TRUE(epmcSpinUntil([&] {
            return c.meanwhile == Meanwhile::callerGoes
                       ? QFile::exists(staged.filePath("source-manifest.json"))
                       : outcome->ended;
        }));
        if (c.meanwhile != Meanwhile::callerGoes) {
            ASSERT_TRUE(outcome->fetched);
            EXPECT_EQ(outcome->fetched->availability, ZareveSourceAvailability::fullTextCandidate);
            EXPECT_EQ(outcome->fetched->artifact.digest,
                      epmcSha256Of(staged.filePath("source-manifest.json")));
        }
        // The source is whole: what the provider remembered, or what a later toolset restores.
        if (!own) {
            own = std::make_unique<EuropePmcZareveSourceProvider>(library.path(), settings);
            search(std::nullopt, 25, own.get());
        }
        const ZareveFetchedSource again = fetch("europepmc.pmc.pmc7", own.get());
        EXPECT_EQ(again.availability, ZareveSourceAvailability::fullTextCandidate);
        EXPECT_EQ(again.artifact.digest, epmcSha256Of(staged.filePath("source-manifest.json")));
        QFile text(staged.filePath("files/extracted.txt"));
        ASSERT_TRUE(text.open(QIODevice::ReadOnly));
        EXPECT_TRUE(text.readAll().startsWith("Blood pressure < 130 mmHg & µ-albuminuria Blood"));
        EXPECT_EQ(server->http().requestsTo(fullTextPath).size(), downloads + 1);
    }
}

TEST_F(EuropePmcProviderTest, AfterThirtyCountedFetchesEvenAFetchedHitIsRefused) {
    Json rows = Json::array();
    for (int i = 1; i <= 30; ++i) rows.push_back(epmcArticle(QString::number(i)));
    server->web().setPage(kEuropePmcSearchPath, epmcResults(rows));
    search(std::nullopt, 30);
    for (int i = 1; i <= 30; ++i) fetch("europepmc.med." + QString::number(i));
    EXPECT_EQ(evidenceFailureOf([&] { fetch("europepmc.med.1"); }),
              "ZareveSourceException(budgetExceeded)");
}

}  // namespace
