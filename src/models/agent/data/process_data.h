#pragma once

namespace models {

// The common base of the agent process event payloads; it has no fields of its own.
struct ProcessData {
    bool operator==(const ProcessData&) const = default;
};

}  // namespace models
