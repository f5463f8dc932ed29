// Structured agent outputs, page components and chart descriptions from outside JSON. The first
// line names the schema to decode the rest as ("@list", "@map", "@component" and "@chart" pick
// the list, map, component and chart readers). Every reader either reads or throws
// JsonDecodeError, never overflows the stack on deep input, and a decoded output whose writer
// keeps everything it read reads back equal.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "framework/core/json/json.h"
#include "fuzz_check.h"
#include "json_parse_check.h"
#include "models/agent/agent_schema_convert.h"
#include "models/agent/page/page_component_convert.h"
#include "models/charts/chart_option.h"

namespace {

using framework::Json;
using framework::JsonDecodeError;

// Their writers drop what re-reading needs: component kinds and nested schema names.
bool writesWhatItReads(const QString& name) {
    for (const char* lossy : {"PAGE_LAYOUT", "PROFILE_LAYOUT", "PAGE", "LAYOUT", "BENCH_UPDATES"}) {
        if (name == QLatin1StringView(lossy)) return false;
    }
    return true;
}

template <class Read>
void refusedOrRead(Read read) {
    try {
        read();
    } catch (const JsonDecodeError&) {
    }
}

void decodeOutput(const QString& name, const Json& value) {
    refusedOrRead([&] { models::convertToAgentSchema(name, value).toJson().dump(); });
    models::AgentSchema output;
    try {
        output = models::convertToAgentSchema(name, value, {.isSubSchema = true});
    } catch (const JsonDecodeError&) {
        return;
    }
    const Json written = output.toJson();
    written.dump();
    if (!writesWhatItReads(name) || output.is<models::ProcessEmpty>()) return;
    fuzzing::check(models::convertToAgentSchema(name, written, {.isSubSchema = true}) == output,
                   "a written output reads back equal");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::checkJsonParsers(data, size);
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype newline = input.indexOf('\n');
    if (newline < 0) return 0;
    const QString name = QString::fromUtf8(input.left(newline));
    const auto value = framework::json::tryParse(input.mid(newline + 1));
    if (!value) return 0;
    if (name == u"@list") {
        refusedOrRead([&] {
            for (const auto& schema : models::convertToAgentSchemas(*value)) schema.toJson().dump();
        });
    } else if (name == u"@map") {
        refusedOrRead([&] { models::convertToAgentSchemaMap(*value); });
    } else if (name == u"@component") {
        refusedOrRead([&] { models::convertPageComponent(*value)->toJson().dump(); });
    } else if (name == u"@chart") {
        refusedOrRead([&] {
            const auto chart = models::ChartOption::fromJson(*value);
            fuzzing::check(models::ChartOption::fromJson(chart.toJson()) == chart,
                           "a written chart reads back equal");
        });
    } else {
        decodeOutput(name, *value);
    }
    return 0;
}
