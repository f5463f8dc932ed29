// The bench's knowledge drafts: any JSON gives a delivery or the protocol's format error, and a
// delivery written reads back equal with an equal draft digest.

#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "agent_benches/zareve/authoring/zareve_authoring_protocol.h"
#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "framework/core/json/json.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    framework::Json value;
    try {
        value = framework::json::parse(text);
    } catch (const framework::JsonTypeError&) {
        return 0;
    }
    try {
        const auto delivery = agent_benches::ZareveAuthoringDelivery::fromJson(value);
        const framework::Json written = delivery.toJson();
        const auto again = agent_benches::ZareveAuthoringDelivery::fromJson(written);
        fuzzing::check(again == delivery, "a written delivery reads back equal");
        fuzzing::check(agent_benches::zareveDraftDigestBody(again.toJson()) ==
                           agent_benches::zareveDraftDigestBody(written),
                       "a delivery read back has the same digest");
        fuzzing::check(agent_benches::zareveDraftDigestBody(written).size() == 64,
                       "a digest body has 64 characters");
    } catch (const agent_benches::ZareveFormatError&) {
    }
    return 0;
}
