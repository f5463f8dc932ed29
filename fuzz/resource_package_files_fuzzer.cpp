// The text files of installed packages over any bytes: SKILL.md through the skill reader,
// plug-in component files through their front matter, plugin.json through the metadata reader
// and scenario definitions as Markdown and as JSON. Refusals are the readers' exceptions; a
// scenario that reads writes a form that reads back to the same id, version and content.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <exception>

#include "framework/core/json/json.h"
#include "fuzz_check.h"
#include "json_parse_check.h"
#include "velmora/core/plugin/agent_component.h"
#include "velmora/core/plugin/plugin_metadata.h"
#include "velmora/core/plugin/skill_component.h"
#include "velmora/core/scenario/velmic_scenario.h"
#include "velmora/core/skills/skill_info.h"

namespace {

// A folder that does not exist, so no referenced file is read.
const QString kBase = QStringLiteral("/nonexistent-fuzz-package/");

template <class Read>
void tolerate(Read read) {
    try {
        read();
    } catch (const std::exception&) {
    }
}

void checkScenario(const QString& location, const QString& text) {
    tolerate([&] {
        const velmora::VelmicScenario scenario = velmora::VelmicScenario::fromFile(location, text);
        const velmora::VelmicScenario back =
            velmora::VelmicScenario::fromJson(scenario.toJson(), location);
        fuzzing::check(back.id == scenario.id && back.version == scenario.version &&
                           back.content == scenario.content,
                       "a written scenario reads back");
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::checkJsonParsers(data, size);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    const bool valid = velmora::SkillInfo::isValidSkillFile(text);
    tolerate([&] {
        const velmora::SkillInfo skill = velmora::SkillInfo::fromMarkdown(kBase + "SKILL.md", text);
        fuzzing::check(!valid || !skill.name.isEmpty(), "a valid skill file has a name");
    });
    tolerate([&] { velmora::AgentComponent::fromMarkdown(kBase + "agents/a.md", text); });
    tolerate([&] { velmora::SkillComponent::fromMarkdown(kBase + "skills/s.md", text); });
    tolerate([&] { velmora::CommandComponent::fromMarkdown(kBase + "commands/c.md", text); });
    if (const auto json = framework::json::tryParse(bytes)) {
        tolerate([&] { velmora::PluginMetadata::fromJson(*json); });
    }
    checkScenario(kBase + "SCENARIO.md", text);
    checkScenario(kBase + "scenario.json", text);
    return 0;
}
