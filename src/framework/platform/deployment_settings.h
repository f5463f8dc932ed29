#pragma once

#include <QString>
#include <optional>

namespace framework {

// Deployment and build settings (backend hosts, the gateway URL, signature texts, provider base
// URLs): read from "deployment.ini" in the application's configuration folder; an environment
// variable WORKSTATION_<KEY> (key in upper case) overrides the file, for development and tests.
// Secret keys given in the environment are taken out of it at start and answered from memory.
class DeploymentSettings {
public:
    static QString value(const QString& key, const QString& fallback = {});
    static QString environmentVariableFor(const QString& key);
    static QString filePath();

    // The variable `name` as the environment holds it, else as takeSecretsFromEnvironment kept
    // it; nullopt when neither has it.
    static std::optional<QString> environmentValue(const QString& name);
    // Moves every secret variable (a WORKSTATION_ one whose name holds API_KEY, SECRET, TOKEN,
    // PASSWORD or SIGNATURE, WORKSTATION_DS_VELMIC, BOCHA_API_KEY) into the process's memory:
    // its text in the environment block is overwritten with zeros and the variable unset, so
    // neither child processes nor the process's /proc entry show it. Not thread-safe: call at
    // start, before any thread reads the environment.
    static void takeSecretsFromEnvironment();
    static bool isSecretVariable(const QString& name);
};

}  // namespace framework
