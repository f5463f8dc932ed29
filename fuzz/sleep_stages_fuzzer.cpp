// Sleep stage texts as a wearable's records carry them. The parser never fails: it gives one
// entry per comma-separated piece, a code exactly where the piece is an integer, and the strict
// per-record reading fails exactly when some piece is not.
#include <QString>
#include <cstddef>
#include <cstdint>

#include "framework/core/json/format_error.h"
#include "fuzz_check.h"
#include "models/devices/dwd_device_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto codes = models::parseSleepStages(text);
    const qsizetype pieces = text.isEmpty() ? 0 : text.count(u',') + 1;
    fuzzing::check(codes.size() == pieces, "one entry per piece");
    bool complete = true;
    for (const auto& code : codes) complete = complete && code.has_value();
    models::DwdDeviceSleepData record;
    record.arraySleepQuality = text;
    try {
        const QList<qint64> strict = record.perMinutesQuality();
        fuzzing::check(complete, "the strict reading fails on a missing code");
        fuzzing::check(strict.size() == codes.size(), "the strict reading keeps every code");
    } catch (const framework::FormatError&) {
        fuzzing::check(!complete, "the strict reading fails only on a missing code");
    }
    return 0;
}
