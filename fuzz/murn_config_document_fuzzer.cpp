// The server configuration document of the Murn configuration form: any text either applies
// whole or is refused with a decode error that leaves the form as it was, and the save's merge
// over any object keeps every stored key and writes the form's keys.
#include <QString>
#include <cstddef>
#include <cstdint>

#include "framework/core/json/json.h"
#include "fuzz_check.h"
#include "quintarel/widgets/setting/murn_config_form_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    quintarel::MurnConfigFormState state;
    state.systemPrompt = QStringLiteral("before");
    const quintarel::MurnConfigFormState before = state;
    models::MurnConfigEntity record;
    record.id = 3;
    record.version = 4;
    record.configJson = text;
    try {
        quintarel::applyCloudConfig(state, record);
        fuzzing::check(state.cloudConfigId == 3 && state.cloudConfigVersion == 4,
                       "an applied record gives its id and version");
    } catch (const framework::JsonDecodeError&) {
        fuzzing::check(state == before, "a refused document changes nothing");
    }

    const std::optional<framework::Json> stored = framework::json::tryParse(
        QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!stored || !stored->is_object()) return 0;
    try {
        const framework::Json merged = quintarel::mergeConfigDocument(*stored, state, std::nullopt);
        for (auto it = stored->begin(); it != stored->end(); ++it)
            fuzzing::check(merged.contains(it.key()), "every stored key survives the merge");
        for (const char* key : {"privacy_level", "memory_policy", "data_sources", "read_scopes"})
            fuzzing::check(merged.contains(key), "the form's keys are written");
        fuzzing::check(merged.at("memory_policy").at("max_memory_lines") == 200,
                       "the line cap is set");
    } catch (const framework::JsonTypeError&) {
        const auto memory = stored->find("memory_policy");
        fuzzing::check(memory != stored->end() && !memory->is_object() && !memory->is_null(),
                       "only a memory policy that is no object refuses the merge");
    }
    return 0;
}
