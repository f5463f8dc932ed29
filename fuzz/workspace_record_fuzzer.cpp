// A stored workspace registry row (JSON text from the account database) through the workspace
// record's strict reader: it reads or throws JsonTypeError, and a record that reads is written
// and read back to the same JSON.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "framework/core/json/json.h"
#include "fuzz/fuzz_check.h"
#include "json_parse_check.h"
#include "velmora/core/workspace/workspace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::checkJsonParsers(data, size);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<framework::Json> json = framework::json::tryParse(bytes);
    if (!json) return 0;
    try {
        const velmora::Workspace workspace = velmora::Workspace::fromJson(*json);
        const framework::Json written = workspace.toJson();
        fuzzing::check(velmora::Workspace::fromJson(written).toJson() == written,
                       "a read workspace writes and reads back the same");
    } catch (const framework::JsonTypeError&) {
    }
    return 0;
}
