// The bench's job and page-record tool arguments: any JSON gives a job request or the reader's own
// error (a request written reads back equal), and the record tool answers every argument object
// with a result, never a fault.

#include <QByteArray>
#include <QCoroTask>
#include <cstddef>
#include <cstdint>

#include "agent_benches/zareve/authoring/zareve_authoring_job_tools.h"
#include "agent_benches/zareve/authoring/zareve_production_batch_tool.h"
#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "framework/core/json/json.h"
#include "fuzz_check.h"

namespace {

using framework::Json;

QCoro::Task<> recordPage(velmora::ToolDefinition& tool, Json params, bool* answered) {
    const velmora::ToolExecutionResult result = co_await tool.execute(params, {});
    fuzzing::check(result.isError(), "without a batch no page is recorded");
    *answered = true;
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
    try {
        const auto spec = agent_benches::PipelineJobSpec::fromJson(value);
        fuzzing::check(agent_benches::PipelineJobSpec::fromJson(spec.toJson()) == spec,
                       "a written job request reads back equal");
    } catch (const agent_benches::ZareveFormatError&) {
    }
    // Without a recorder the tool still runs every argument check first.
    agent_benches::ZareveRecordProductionPageTool record(nullptr, nullptr);
    if (record.validateParameters(value)) {
        bool answered = false;
        QCoro::Task<> task = recordPage(record, value, &answered);
        fuzzing::check(answered, "a page record without a batch answers at once");
    }
    return 0;
}
