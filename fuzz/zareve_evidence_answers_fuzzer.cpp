// The evidence services' answers as the bench's providers read them: any JSON element gives a
// hit that passes its own checks, nothing, or the reader's own error.

#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "agent_benches/zareve/sources/zareve_bocha_source_provider.h"
#include "agent_benches/zareve/sources/zareve_europepmc_source_provider.h"
#include "agent_benches/zareve/sources/zareve_openalex_china_source_provider.h"
#include "agent_benches/zareve/sources/zareve_pubmed_source_provider.h"
#include "framework/core/json/json.h"
#include "fuzz_check.h"

namespace {

using agent_benches::ZareveSourceHit;
using framework::Json;

void checkHit(const std::optional<ZareveSourceHit>& hit, const char* providerId) {
    if (!hit) return;
    fuzzing::check(hit->fields().providerId == QLatin1String(providerId),
                   "a hit names its provider");
    fuzzing::check(ZareveSourceHit(hit->fields()) == *hit, "a hit passes its own checks again");
}

template <class Read>
void readElement(const char* providerId, Read&& read) {
    try {
        checkHit(read(), providerId);
    } catch (const agent_benches::ZareveArgumentError&) {
    } catch (const agent_benches::ZareveSourceException& e) {
        fuzzing::check(e.code() == agent_benches::ZareveSourceFailureCode::transport,
                       "a row is refused as a transport failure");
    }
}

void readRow(const Json& row) {
    readElement("pubmed", [&] {
        return agent_benches::PubMedZareveSourceProvider::hitFromSummary("123", row, {});
    });
    readElement("europepmc", [&] {
        return agent_benches::EuropePmcZareveSourceProvider::hitFromResult(row, {});
    });
    readElement("openalex_cn", [&] {
        return agent_benches::OpenAlexChinaZareveSourceProvider::hitFromWork(row, {});
    });
    readElement("bocha_web", [&] {
        return agent_benches::BochaZareveSourceProvider::hitFromRow(row, "bocha_web",
                                                                    "高血压 指南");
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    Json value;
    try {
        value = framework::json::parse(bytes);
    } catch (const framework::JsonTypeError&) {
        return 0;
    }
    readRow(value);
    if (value.is_array() || value.is_object()) {
        for (const Json& element : value) readRow(element);
    }
    return 0;
}
