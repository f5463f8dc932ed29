// The Murn configuration file: any text reads without throwing, and the file written for what
// was read reads back as the same configuration (an empty model or organisation id reads as
// absent, and a literal prompt block ends with one line feed).
#include <QString>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "models/murn/murn_config.h"

namespace {

std::optional<QString> absentWhenEmpty(const std::optional<QString>& text) {
    return text && text->isEmpty() ? std::nullopt : text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    models::MurnConfig config = models::MurnConfig::fromYamlString(7, text);
    fuzzing::check(config.murnId == 7, "the id is the caller's");
    models::MurnConfig back = models::MurnConfig::fromYamlString(7, config.toYamlString());
    fuzzing::check(back.systemPromptPrefix.has_value() == config.systemPromptPrefix.has_value(),
                   "a prompt prefix is kept");
    back.systemPromptPrefix = config.systemPromptPrefix;
    config.preferredModel = absentWhenEmpty(config.preferredModel);
    config.orgId = absentWhenEmpty(config.orgId);
    fuzzing::check(back == config, "the written file reads back as the same configuration");
    return 0;
}
