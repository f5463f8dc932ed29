#pragma once

#include <memory>

namespace framework {
class AuthStore;
}

namespace agent_benches {
class ScholarRunService;
}

namespace client {

// Builds the research bench's run service: runs under the application data root's account
// folder of the signed-in user (a state failure "scholar_bench.research_account_unavailable"
// while nobody is), the last chat session from the session storage. The service owns its
// repository.
struct ScholarRunAssembly {
    static std::shared_ptr<agent_benches::ScholarRunService> createService(
        std::shared_ptr<framework::AuthStore> auth);
};

}  // namespace client
