// ScenarioRun::fromJson over the texts of "run.json" and "state.json" (split at the first NUL
// byte; without one there is no state file). A record either reads or is refused with a
// JsonDecodeError; a record that reads is written as both files, and those read back equal,
// from their values and from their indented texts.
#include <QByteArray>
#include <QByteArrayView>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "framework/core/json/json.h"
#include "fuzz_check.h"
#include "velmora/core/scenario/runtime/scenario_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using framework::Json;
    using velmora::ScenarioRun;
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = input.indexOf('\0');
    const std::optional<Json> runFile =
        framework::json::tryParse(split < 0 ? input : input.first(split));
    if (!runFile || !runFile->is_object()) return 0;
    std::optional<Json> stateFile;
    if (split >= 0) {
        // An unreadable state file reads as an empty one, as the repository hands it over.
        stateFile = framework::json::tryParse(input.sliced(split + 1)).value_or(Json::object());
    }
    std::optional<ScenarioRun> run;
    try {
        run = ScenarioRun::fromJson(*runFile, stateFile);
    } catch (const framework::JsonDecodeError&) {
        return 0;
    }
    const Json writtenRun = run->toRunJson();
    const Json writtenState = run->toStateJson();
    fuzzing::check(ScenarioRun::fromJson(writtenRun, writtenState) == *run,
                   "a written run reads back equal");
    const std::optional<Json> runText =
        framework::json::tryParse(QByteArray::fromStdString(writtenRun.dump(2)));
    const std::optional<Json> stateText =
        framework::json::tryParse(QByteArray::fromStdString(writtenState.dump(2)));
    fuzzing::check(runText && stateText, "the written files are JSON");
    fuzzing::check(ScenarioRun::fromJson(*runText, *stateText) == *run,
                   "the written texts read back equal");
    return 0;
}
