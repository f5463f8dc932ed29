#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

#include "agent_benches/zareve/sources/zareve_europepmc_source_provider.h"
#include "agent_benches/zareve/sources/zareve_openalex_china_source_provider.h"
#include "agent_benches/zareve/sources/zareve_pubmed_source_provider.h"
#include "support/run_task.h"
#include "support/unanswering_server.h"
#include "zareve_evidence_fixture.h"

namespace {

using agent_benches::ZareveSourceFreshness;
using agent_benches::ZareveSourceProvider;
using agent_benches::ZareveSourceSearchRequest;
using agent_benches_testing::evidenceFailureOf;
using testing_support::UnansweringServer;

std::unique_ptr<ZareveSourceProvider> providerAt(const QString& id, const QString& folder,
                                                 const QString& base) {
    if (id == QLatin1String("pubmed"))
        return std::make_unique<agent_benches::PubMedZareveSourceProvider>(
            folder, agent_benches::PubMedZareveSourceSettings{base, "https://pubmed.example.org/"});
    if (id == QLatin1String("europepmc"))
        return std::make_unique<agent_benches::EuropePmcZareveSourceProvider>(
            folder,
            agent_benches::EuropePmcZareveSourceSettings{base, "https://europepmc.example.org"});
    return std::make_unique<agent_benches::OpenAlexChinaZareveSourceProvider>(
        folder, agent_benches::OpenAlexZareveSourceSettings{base, "https://openalex.example.org/",
                                                            "https://doi.example.org/"});
}

// A literature service that accepts and never answers no longer holds the agent's turn: the
// search ends at its own limit, or when the turn is stopped. The bound is far above both.
TEST(ZareveSourceProviderTimeLimitsTest, ASearchOnAServiceThatNeverAnswersEndsAtItsLimitOrStop) {
    const struct {
        const char* provider;
        const char* scheme;
        int stopAfterMs;
        const char* failure;
    } cases[] = {
        {"pubmed", "http", -1, "ZareveSourceException(transport)"},
        {"europepmc", "https", -1, "ZareveSourceException(timeout)"},
        {"pubmed", "https", 300, "ZareveSourceException(transport)"},
        {"europepmc", "http", 300, "ZareveSourceException(transport)"},
        {"openalex_cn", "http", 300, "ZareveSourceException(transport)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.provider) + " over " + c.scheme);
        UnansweringServer silent;
        QTemporaryDir folder;
        const std::unique_ptr<ZareveSourceProvider> provider =
            providerAt(QString::fromLatin1(c.provider), folder.path(), silent.url(c.scheme));
        framework::CancelToken stop;
        if (c.stopAfterMs >= 0) QTimer::singleShot(c.stopAfterMs, [stop] { stop.cancel(); });
        EXPECT_EQ(evidenceFailureOf([&] {
                      testing_support::runTask(
                          provider->search(
                              ZareveSourceSearchRequest(
                                  QString::fromLatin1(c.provider), "hypertension", 10, std::nullopt,
                                  ZareveSourceFreshness::noLimit, std::nullopt),
                              stop),
                          std::chrono::seconds(120));
                  }),
                  c.failure);
    }
}

}  // namespace
