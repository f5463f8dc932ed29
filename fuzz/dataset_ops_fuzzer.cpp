// The training-data rows' operations on decoded rows: the first byte picks the format, the
// second how long the keyword is, then the keyword's bytes, then the row's JSON. Search, the
// length filter, every cleaning mode and every conversion must not crash; a convertible pair
// gives a row of the target format (plain text's own conversion keeps the row, as the console
// splits texts itself).

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>

#include "framework/core/json/json.h"
#include "fuzz_check.h"
#include "json_parse_check.h"
#include "models/dataset/dataset_message.h"

namespace {

using framework::Json;
namespace json = framework::json;

template <class T>
std::shared_ptr<models::DatasetMessage> read(const Json& j) {
    return T::fromJson(j).clone();
}

using Reader = std::shared_ptr<models::DatasetMessage> (*)(const Json&);
const Reader kReaders[] = {read<models::FileText>,      read<models::PreTrainTextJson>,
                           read<models::OpenAIJson>,    read<models::AlpacaJson>,
                           read<models::SharegptJson>,  read<models::SharegptRlhfJson>,
                           read<models::EmbeddingChunk>};
const qint64 kFormats[] = {0, 1, 10, 11, 12, 21, 30};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::checkJsonParsers(data, size);
    if (size < 2) return 0;
    const size_t keywordLength = std::min<size_t>(data[1] % 32, size - 2);
    const QString keyword =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 2), qsizetype(keywordLength));
    const QByteArray text =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data + 2 + keywordLength),
                                qsizetype(size - 2 - keywordLength));
    std::shared_ptr<models::DatasetMessage> row;
    try {
        row = kReaders[data[0] % std::size(kReaders)](json::parse(text));
    } catch (const framework::JsonDecodeError&) {
        return 0;
    }
    row->contains(keyword);
    for (const char* field : {"content", "text", "user", "assistant", "system", "instruction",
                              "output", "history", "conversations", "input"}) {
        row->filter(QLatin1String(field), 0, 40);
    }
    for (const qint64 target : kFormats) {
        const auto converted = models::convertRow(row, target);
        fuzzing::check(converted != nullptr, "a conversion gives a row");
        if (row->convertible(target) && row->dataType() != 0) {
            fuzzing::check(converted->dataType() == target, "a convertible pair gives the target");
        }
        models::datasetRowText(*converted);
    }
    for (int mode = 0; mode < 4; ++mode) {
        const auto copy = row->clone();
        copy->clean(keyword, mode == 1, mode == 2, mode == 3);
        models::datasetRowText(*copy);
    }
    return 0;
}
