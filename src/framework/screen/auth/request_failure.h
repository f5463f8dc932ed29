#pragma once

#include <exception>

namespace framework {

// Tells the user why a request of a screen failed, where the HTTP layer has not: a refusal
// (the server's own message, such as a wrong password) and an unreachable server. Failures the
// HTTP layer already announces ("networkError") are left to it.
void toastRequestFailure(const std::exception& error);

}  // namespace framework
