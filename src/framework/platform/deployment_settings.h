#pragma once

#include <QString>

namespace framework {

// Deployment and build settings (backend hosts, the gateway URL, signature texts, provider base
// URLs): read from "deployment.ini" in the application's configuration folder; an environment
// variable WORKSTATION_<KEY> (key in upper case) overrides the file, for development and tests.
class DeploymentSettings {
public:
    static QString value(const QString& key, const QString& fallback = {});
    static QString environmentVariableFor(const QString& key);
    static QString filePath();
};

}  // namespace framework
