// Agent run frames from outside JSON: one run frame (type 545) or a list of event frames (type
// 544). Every frame either decodes or throws JsonDecodeError; appending decoded events to a run
// never fails, keeps at most one more event than before, and sets the finished flag for good.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "framework/core/json/json.h"
#include "fuzz_check.h"
#include "json_parse_check.h"
#include "models/messages/agent_process_message.h"
#include "models/messages/agent_ready_message.h"

namespace {

using framework::Json;
using framework::JsonDecodeError;

void appendAll(models::AgentReadyMessage& run, const Json& frames) {
    for (const Json& frame : frames) {
        models::AgentProcessMessage event;
        try {
            event = models::AgentProcessMessage::fromJson(frame);
        } catch (const JsonDecodeError&) {
            continue;
        }
        event.toJson().dump();
        const qsizetype before = run.processes.size();
        const bool wasFinished = run.goalAchieved;
        run.append(event);
        fuzzing::check(run.processes.size() <= before + 1 && run.processes.size() >= before,
                       "an append adds one event and removes at most one");
        fuzzing::check(!wasFinished || run.goalAchieved, "a finished run stays finished");
    }
    run.goal();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::checkJsonParsers(data, size);
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto value = framework::json::tryParse(input);
    if (!value) return 0;
    models::AgentReadyMessage run;
    if (value->is_array()) {
        appendAll(run, *value);
    } else {
        try {
            run = models::AgentReadyMessage::fromJson(*value);
        } catch (const JsonDecodeError&) {
            return 0;
        }
        const Json written = run.toJson();
        fuzzing::check(written["processes"].size() == std::size_t(run.processes.size()),
                       "every event is written");
        if (const auto more = value->find("more"); more != value->end() && more->is_array()) {
            appendAll(run, *more);
        }
    }
    return 0;
}
