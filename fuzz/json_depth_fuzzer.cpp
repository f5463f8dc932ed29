// JSON texts of any depth through the one text reader and the readers of outside JSON above it:
// a model's structured answer, a stored message column and a scenario definition. A small input
// reaches a deep text: with the first byte odd, the next two bytes give a count n (times four)
// and the rest, cut at NUL bytes into A, B and C, stands for A repeated n times, B, C n times.
// What any reader accepts is copied, compared and written back, each of which recurses once per
// level, so a value past the nesting cap ends the run.
#include <QByteArray>
#include <QList>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "framework/core/json/json_dom_document.h"
#include "fuzz_check.h"
#include "ignore_messages.h"
#include "json_copy_check.h"
#include "velmora/core/output/structured_output_parser.h"
#include "velmora/core/scenario/velmic_scenario.h"
#include "velmora/core/session/session_column_codec.h"

namespace {

using framework::Json;

QByteArray depthFuzzText(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    if (size < 3 || data[0] % 2 == 0) return input.mid(1);
    const QList<QByteArray> parts = input.mid(3).split('\0');
    const QByteArray middle = parts.value(1);
    const QByteArray closing = parts.value(2);
    // At most 4 MiB of repeats, so a long unit does not exhaust the memory.
    const qsizetype unit = std::max<qsizetype>(1, parts[0].size() + closing.size());
    const qsizetype repeats =
        std::min<qsizetype>((data[1] | (data[2] << 8)) * 4, (qsizetype(4) << 20) / unit);
    return parts[0].repeated(repeats) + middle + closing.repeated(repeats);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler(fuzzing::ignoreMessages);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray text = depthFuzzText(data, size);

    const std::optional<Json> parsed = framework::json::tryParse(text);
    fuzzing::check((framework::json::DomDocument::parse(text) != nullptr) == parsed.has_value(),
                   "the tree reader accepts what the value reader accepts");
    fuzzing::check(framework::json::parseError(text).isEmpty() == parsed.has_value(),
                   "a refused text says why");
    if (parsed) {
        fuzzing::checkCopiesAndWrites(*parsed);
        if (parsed->is_object()) {
            try {
                fuzzing::checkCopiesAndWrites(
                    velmora::VelmicScenario::fromJson(*parsed, "s.json").toJson());
            } catch (const std::exception&) {
                // A definition's own refusals.
            }
        }
    }

    const QString unicode = QString::fromUtf8(text);
    const auto answer = velmora::StructuredOutputParser::parse(unicode, data[0] % 4 >= 2);
    if (answer.parsedData) fuzzing::checkCopiesAndWrites(*answer.parsedData);
    if (const auto map = velmora::session_columns::decodeMap(unicode))
        fuzzing::checkCopiesAndWrites(*map);
    return 0;
}
