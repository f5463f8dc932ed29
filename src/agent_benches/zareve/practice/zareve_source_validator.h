#pragma once

#include "agent_benches/zareve/practice/zareve_diagnostic.h"

namespace velmora {

struct ZareveSourceBundle;

// Checks every row of a bundle; every finding becomes a diagnostic, in production order.
class ZareveSourceValidator {
public:
    ZareveValidationReport validate(const ZareveSourceBundle& bundle) const;
};

}  // namespace velmora
