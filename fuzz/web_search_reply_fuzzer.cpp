// Web search service answers through the client's reply reader: it either refuses the answer
// with its own failure or keeps only rows with a title and an https URL with a host.
#include <QByteArray>
#include <QUrl>
#include <cstddef>
#include <cstdint>

#include "framework/core/json/json.h"
#include "fuzz/fuzz_check.h"
#include "json_parse_check.h"
#include "velmora/core/tool/tools/bocha_web_search_client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::checkJsonParsers(data, size);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<framework::Json> body = framework::json::tryParse(bytes);
    if (!body) return 0;
    try {
        for (const velmora::BochaWebResult& row :
             velmora::BochaWebSearchClient::_parseResults(*body)) {
            fuzzing::check(!row.title.isEmpty(), "rows have a title");
            const QUrl url(row.url);
            fuzzing::check(url.scheme() == QLatin1String("https") && !url.host().isEmpty(),
                           "rows have an https URL with a host");
            fuzzing::check(!row.siteName || !row.siteName->isEmpty(),
                           "empty site names are absent");
        }
    } catch (const velmora::BochaSearchException& e) {
        fuzzing::check(e.kind() == velmora::BochaSearchFailure::badResponse,
                       "a refused answer is a bad response");
    }
    return 0;
}
