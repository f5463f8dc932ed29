// The research project and schedule records over arbitrary JSON. The first byte picks the
// record; a value either decodes or fails with a decoding error, and what decodes reads back its
// own encoding.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "client/models/subject_data_details.h"
#include "client/models/task_schedule_log.h"
#include "framework/core/json/json.h"
#include "fuzz_check.h"
#include "research/models/research_statistic.h"
#include "research/models/task_rule_config.h"
#include "research/models/task_schedule.h"

namespace {

using framework::Json;

void readDerived(client::SubjectDataDetails& r) { r.resetList(); }
template <class R>
void readDerived(R&) {}

template <class R>
void roundTrip(const Json& data, const char* what) {
    Json encoded;
    try {
        R record = R::fromJson(data);
        encoded = record.toJson();
        readDerived(record);
    } catch (const framework::JsonDecodeError&) {
        return;
    }
    fuzzing::check(R::fromJson(Json::parse(encoded.dump())).toJson() == encoded, what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const QByteArray text(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const std::optional<Json> parsed = framework::json::tryParse(text);
    if (!parsed || !parsed->is_object()) return 0;
    switch (data[0] % 5) {
        case 0:
            roundTrip<research::TaskSchedule>(*parsed, "a plan reads back its own encoding");
            break;
        case 1:
            roundTrip<research::TaskRuleConfig>(*parsed, "a rule reads back its own encoding");
            break;
        case 2:
            roundTrip<client::TaskScheduleLog>(*parsed, "a test-run entry reads back");
            break;
        case 3:
            roundTrip<client::SubjectDataDetails>(*parsed, "subject records read back");
            break;
        default:
            roundTrip<research::ResearchStatistic>(*parsed, "the figures read back");
            break;
    }
    return 0;
}
