#pragma once

#include <QList>
#include <QString>

#include "framework/core/json/json.h"
#include "models/agent/agent_schema.h"
#include "models/agent/agent_schema_map.h"

// Structured agent outputs decoded by their upper-case schema name.
//
// Nothing here catches: a record reader's JsonTypeError, and the JsonFormatError of a schema map
// key that is no integer text or of nesting deeper than json::kMaxNesting, reach the caller
// unchanged, and no partial record, list or map is returned. Callers catch
// framework::JsonDecodeError (the base of both) at their edge; it must never cross a Qt slot or
// the event loop. Pure functions: no I/O, no state, any thread.
namespace models {

struct SchemaDecodeOptions {
    // The object is the output itself, not a reply envelope to unwrap first.
    bool isSubSchema = false;
    // The nesting level of the object, for the cap on nested outputs.
    int depth = 0;
};

// The record that `schemaName` stands for (compared exactly, case included), read from `object`
// (unwrapped by parseResponse unless isSubSchema). A name that is not in the table gives a
// ProcessEmpty without reading the object.
AgentSchema convertToAgentSchema(const QString& schemaName, const framework::Json& object,
                                 SchemaDecodeOptions options = {});

// The object that holds the output's fields in a reply envelope: "data"."response" when that is
// an object, "data" itself when "response" is a text, else an empty object. A "data" that is
// not an object fails with JsonTypeError.
const framework::Json& parseResponse(const framework::Json& envelope);

// One entry per item of a list: an object that names its schema under "schema" (or, when that is
// absent or null, "schemaName") is decoded as a sub-schema; every other item is carried as it is.
// Anything but a list gives an empty list.
QList<AgentSchema> convertToAgentSchemas(const framework::Json& value);

// A map from integer keys (decimal with an optional sign, or "0x" and hexadecimal digits, white
// space around ignored) to schema lists. Anything but a non-empty object gives an empty map.
AgentSchemaMap convertToAgentSchemaMap(const framework::Json& value);

}  // namespace models
