// The JSON text columns of the session database as a damaged file may hold them: the first byte
// picks the column decoder. Decoders never throw; a decoded value written again decodes equal.
#include <QString>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "velmora/core/session/session_column_codec.h"

namespace columns = velmora::session_columns;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    switch (data[0] % 4) {
        case 0:
            if (const auto summary = columns::parseSummary(text)) {
                const auto again =
                    columns::parseSummary(QString::fromStdString(summary->toJson().dump()));
                fuzzing::check(again == summary, "a summary reads back equal");
            }
            break;
        case 1:
            if (const auto list = columns::decodeList(text)) {
                const auto encoded = columns::encodeList(list);
                fuzzing::check(list->isEmpty() ? !encoded : columns::decodeList(encoded) == list,
                               "a list reads back equal");
            }
            break;
        case 2:
            if (const auto list = columns::decodeMapList(text)) {
                for (const auto& item : *list) fuzzing::check(item.is_object(), "only objects");
            }
            break;
        default:
            if (const auto map = columns::decodeMap(text)) {
                const auto encoded = columns::encodeMap(map);
                fuzzing::check(map->empty() ? !encoded : columns::decodeMap(encoded) == map,
                               "a map reads back equal");
            }
            break;
    }
    return 0;
}
