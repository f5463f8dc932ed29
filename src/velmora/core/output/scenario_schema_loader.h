#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

class OutputSchemaRegistry;

enum class OutputSchemaSource { none, inline_, registry, file, unavailable };

// "none", "inline", "registry", "file" or "unavailable".
QString outputSchemaSourceName(OutputSchemaSource source);

struct OutputSchemaResolution {
    std::optional<framework::Json> schema;
    OutputSchemaSource source = OutputSchemaSource::none;
    std::optional<QString> schemaId;
    std::optional<QString> error;  // only for unavailable

    bool operator==(const OutputSchemaResolution&) const = default;
};

// Finds the schema an output contract names: inline, in the registry, in a file of the
// scenario directory, or by "$id" in its "schemas" folder. Schema files are read only from
// inside the scenario directory (links followed): an absolute id, an id that leaves the
// directory, or an id without a directory is looked up in the registry (and the "schemas"
// folder) only. Schemas found in files are registered.
class ScenarioSchemaLoader {
public:
    explicit ScenarioSchemaLoader(OutputSchemaRegistry& registry);

    // Unreadable, malformed or non-object files give an unavailable resolution naming the path;
    // a schema found nowhere gives "Schema not found for \"<id>\" (checked registry, <path>, and
    // schemas/ directory)".
    OutputSchemaResolution resolve(const std::optional<framework::Json>& inlineSchema,
                                   const std::optional<QString>& scenarioDirectory,
                                   const std::optional<QString>& schemaId) const;

private:
    OutputSchemaRegistry& _registry;
};

}  // namespace velmora
