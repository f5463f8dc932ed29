#include "velmora/core/permission/default_permissions.h"

namespace velmora {

using framework::Json;

PermissionRuleset DefaultPermissions::defaults() {
    // Keys keep this order: nested rules are read first to last.
    const Json ownSources = {{"*", "ask"},
                             {"features/*.md", "allow"},
                             {"features/*.cpp", "allow"},
                             {"lib/**/*.cpp", "allow"},
                             {"test/**/*.cpp", "allow"}};
    Json write = ownSources;
    for (const char* secret : {"*.env", "*.key", "*.pem", "credentials.json", "secrets.json"}) {
        write[secret] = "deny";
    }
    const Json config = {{"*", "allow"},
                         {"read",
                          {{"*", "allow"},
                           {"*.env", "ask"},
                           {"*.env.*", "ask"},
                           {"*.key", "ask"},
                           {"*.pem", "ask"},
                           {"credentials.json", "ask"},
                           {"secrets.json", "ask"},
                           {"*.env.example", "allow"},
                           {"*.env.sample", "allow"}}},
                         {"write", write},
                         {"create", ownSources},
                         // A command can read whatever the user can: each one is asked for.
                         {"bash", "ask"},
                         {"tool", "allow"}};
    return PermissionRuleset::fromConfig(config);
}

}  // namespace velmora
