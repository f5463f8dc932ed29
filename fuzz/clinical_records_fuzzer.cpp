// The clinical review's records over arbitrary JSON: the expert and model scorings, the stored
// inquiries, the admission record, the logged completions and the scoring configuration. A
// value either decodes or fails with a decoding error; what decodes reads back its own encoding
// and its getters never throw.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "client/data/models/inquiry_records.h"
#include "client/data/models/scoring_records.h"
#include "framework/core/json/json.h"
#include "json_parse_check.h"
#include "json_round_trip.h"
#include "models/warehouse/dwd_gpt_completions.h"

namespace {

using framework::Json;

void readTexts(const client::DwdScoringManual& r) { (void)r.key(), (void)r.createTimeStr(); }
void readTexts(const client::DwdScoringManualSimple& r) { (void)r.key(); }
void readTexts(const models::DwdGptCompletions& r) { (void)r.createTimeStr(), (void)r.outputStr(); }
void readTexts(const client::QueryAdmissionRecord& r) {
    (void)r.admission.formatText(), (void)r.admission.props(), (void)r.admission.recordTimeStr();
}
void readTexts(const client::ScoringConfig& r) {
    for (const auto& [prop, dims] : r.entries()) {
        for (const auto& d : dims) {
            for (const auto& item : d.items) (void)item.key();
        }
    }
}
template <class R>
void readTexts(const R&) {}

template <class R>
void roundTrip(const Json& data, const char* what) {
    fuzzing::checkJsonRoundTrip<R>(data, what, [](const R& record) { readTexts(record); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::checkJsonParsers(data, size);
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<Json> parsed = framework::json::tryParse(text);
    if (!parsed || !parsed->is_object()) return 0;
    roundTrip<client::DwdScoringManual>(*parsed, "an expert scoring reads back its encoding");
    roundTrip<client::DwdScoringManualSimple>(*parsed, "a short scoring reads back");
    roundTrip<client::DwdScoringAutomatic>(*parsed, "a model scoring reads back its encoding");
    roundTrip<client::DwdRecordInquiry>(*parsed, "an inquiry reads back its own encoding");
    roundTrip<client::QueryAdmissionRecord>(*parsed, "an admission record reads back");
    roundTrip<models::DwdGptCompletions>(*parsed, "a completion reads back its own encoding");
    roundTrip<client::ScoringConfig>(*parsed, "a scoring configuration reads back");
    return 0;
}
