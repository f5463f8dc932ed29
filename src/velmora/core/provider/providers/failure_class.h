#pragma once

#include <exception>
#include <optional>

#include "velmora/core/provider/providers/provider_errors.h"

namespace framework {
enum class DioExceptionType;
}

namespace velmora {

// What a failed chat call was, read from the exception rather than from its wording.
struct FailureClass {
    ProviderFailureKind kind = ProviderFailureKind::response;
    std::optional<int> status;  // the HTTP status, when the failure carries one
};

// Timeouts and connection failures by the HTTP client's failure type; the rest are responses.
ProviderFailureKind failureKindOf(framework::DioExceptionType type);

// A ProviderException gives its own kind and status; an HTTP client failure (one that reached
// the caller unmapped, a stalled stream for one) its type and status; anything else is a
// response failure without a status.
FailureClass classifyFailure(const std::exception_ptr& failure);

}  // namespace velmora
