#pragma once

#include <vector>

#include "models/agent/agent_schema.h"

namespace models_testing {

// One row of the output schema table: the name, a test for the class it must decode to, and the
// smallest object that class reads.
struct SchemaClass {
    const char* name;
    bool (*holds)(const models::AgentSchema&);
    const char* minimal;
};

// The 74 names in the order they are compared.
const std::vector<SchemaClass>& schemaClasses();

}  // namespace models_testing
