#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/core/agent/velmic_agent.h"

namespace velmora {

// Reads agent definitions from files: JSON objects, or Markdown with YAML front matter whose
// body is the system prompt. Definitions with a value of the wrong kind give no agent and a
// warning "Failed to parse agent from <source>: <error>".
class AgentLoader {
public:
    // The agents of every "*.json" file under `directory` (recursively, links not followed,
    // paths in sorted order), then those of every "*.md" file; the suffixes are case-sensitive.
    // A file that fails is logged "Failed to load <path>: <error>" and skipped; a missing
    // directory gives an empty list. Reads on a worker thread.
    static QCoro::Task<QList<VelmicAgent>> loadFromDirectory(const QString& directory);

    // None when the file does not exist or is no valid agent. Throws IoError "Failed to load
    // Markdown file <path>: <error>" when it cannot be read (or is not UTF-8), lacks the front
    // matter ("---\n…\n---\n" at the very start) or the front matter is not a YAML map.
    static std::optional<VelmicAgent> loadFromMarkdownFile(const QString& path);
    // None when the file does not exist or is no valid agent. Throws IoError "Failed to load
    // JSON file <path>: <error>" when it cannot be read or is not a JSON object.
    static std::optional<VelmicAgent> loadFromJsonFile(const QString& path);

    // The decoders under the two file readers, over a file's text; `source` names it in the
    // warning. Throw framework::FormatError where the readers name the error.
    static std::optional<VelmicAgent> parseMarkdown(const QString& text, const QString& source);
    static std::optional<VelmicAgent> parseJson(const QByteArray& bytes, const QString& source);

private:
    static QList<VelmicAgent> walk(const QString& directory);
    static std::optional<VelmicAgent> _parseAgentJson(const framework::Json& definition,
                                                      const QString& source);
};

}  // namespace velmora
