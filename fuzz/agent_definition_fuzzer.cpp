// Agent definition files: the first byte picks Markdown with YAML front matter or JSON, the rest
// is the file. The decoders refuse only with framework::FormatError; an agent they read prints its
// text form.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "framework/core/json/format_error.h"
#include "fuzz_check.h"
#include "velmora/core/agent/agent_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const QString source = QStringLiteral("fuzz");
    try {
        const auto agent =
            data[0] % 2 == 0 ? velmora::AgentLoader::parseMarkdown(QString::fromUtf8(bytes), source)
                             : velmora::AgentLoader::parseJson(bytes, source);
        if (agent) {
            fuzzing::check(agent->toString().startsWith(QStringLiteral("VelmicAgent(")),
                           "an agent has its text form");
            for (const auto& profile : agent->capabilityProfiles) {
                for (const QString& tool : profile) {
                    fuzzing::check(agent->tools.contains(tool),
                                   "profiles name only the agent's tools");
                }
            }
        }
    } catch (const framework::FormatError&) {
    }
    return 0;
}
