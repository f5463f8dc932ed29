#pragma once

#include <QHash>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

// Output schemas by id. The shared registry lives for the process: a schema read once from a
// file is served from here from then on. UI thread only.
class OutputSchemaRegistry {
public:
    static OutputSchemaRegistry& shared();

    // Stores a copy under the trimmed id and, when the schema has a non-blank "$id", under that
    // too. Throws InvalidArgumentError on "schemaId" ("must not be empty") for a blank id.
    void registerSchema(const QString& schemaId, const framework::Json& schema);
    // A copy of the schema stored under the trimmed id.
    std::optional<framework::Json> lookup(const QString& schemaId) const;

private:
    QHash<QString, framework::Json> _schemas;
};

}  // namespace velmora
