#pragma once

#include <exception>

namespace framework {
class ErrorStore;
}

namespace client {

// The research stores' failure rule: a failure of the HTTP layer sets the error store's message
// to that layer's formatted text (the store clears it 200 ms later); any other failure leaves
// the message. Never throws.
void recordHttpFailure(framework::ErrorStore& errors, const std::exception_ptr& error);

}  // namespace client
