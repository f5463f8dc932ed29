// The bench's source tool arguments: any JSON gives a search or fetch request or the reader's own
// error, and a request written reads back equal.

#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "agent_benches/zareve/sources/zareve_source_evidence.h"
#include "framework/core/json/json.h"
#include "fuzz_check.h"

namespace {

using framework::Json;

template <class Request>
void readRequest(const Json& value) {
    try {
        const auto request = Request::fromJson(value);
        fuzzing::check(Request::fromJson(request.toJson()) == request,
                       "a written request reads back equal");
    } catch (const agent_benches::ZareveFormatError&) {
    } catch (const agent_benches::ZareveArgumentError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    Json value;
    try {
        value = framework::json::parse(text);
    } catch (const framework::JsonTypeError&) {
        return 0;
    }
    readRequest<agent_benches::ZareveSourceSearchRequest>(value);
    readRequest<agent_benches::ZareveSourceFetchRequest>(value);
    return 0;
}
