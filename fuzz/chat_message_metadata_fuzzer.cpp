// Message metadata and parts from a stored session through the chat bubble's readers: nothing
// throws, the shown text is trimmed, every attachment becomes a file part that writes itself
// back as a "file" record, the blocks of a structured output give their texts, and a scenario UI
// context stands for the message without a runtime controller.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "json_parse_check.h"
#include "velmora/core/scenario/velmic_scenario.h"
#include "velmora/records/chat_message.h"
#include "velmora/widgets/chat_panel/chat_bubble_rules.h"
#include "velmora/widgets/output/output_block_texts.h"
#include "velmora/widgets/parts/message_part.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::checkJsonParsers(data, size);
    const std::optional<framework::Json> json = framework::json::tryParse(
        QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!json) return 0;
    try {
        framework::json::checkNestingOf(*json, "metadata");
    } catch (const framework::JsonDecodeError&) {
        return 0;
    }
    velmora::ChatMessage message;
    message.id = QStringLiteral("m1");
    message.role = QStringLiteral("user");
    message.content = QStringLiteral(" text ");
    message.metadata = *json;
    if (json->is_object() && json->contains("parts") && (*json)["parts"].is_array())
        message.parts = QList<framework::Json>((*json)["parts"].begin(), (*json)["parts"].end());

    const QString shown = velmora::_displayContentForUserMessage(message);
    fuzzing::check(shown == shown.trimmed(), "the shown text is trimmed");
    for (const auto& part : velmora::_resolveRenderableParts(message)) {
        if (const auto* file = dynamic_cast<const velmora::FilePart*>(part.get()))
            fuzzing::check(file->toJson()["type"] == "file", "file parts write their type");
    }
    if (const auto envelope = velmora::structuredOutputEnvelope(message)) {
        for (const velmora::OutputBlock& block : envelope->blocks) {
            velmora::outputTableCopyText(block);
            velmora::outputCitationCopyText(block);
            velmora::outputUnknownJsonText(block);
            fuzzing::check(
                !velmora::outputBlockTypeNameOf(block).isNull() || block.rawType.has_value(),
                "every block has a type name");
        }
    }
    velmora::_structuredOutputHidesRawText(message);
    if (const auto context = velmora::scenarioUiContext(message)) {
        fuzzing::check(context->scenario && context->scenario->location == u"message://m1",
                       "the scenario stands for the message");
        fuzzing::check(context->runtimeController.isNull(), "a stored UI renders read-only");
        fuzzing::check(context->spec && context->metadata, "the flat spec and the record are set");
    }
    return 0;
}
