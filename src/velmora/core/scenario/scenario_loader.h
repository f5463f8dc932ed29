#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "velmora/core/scenario/velmic_scenario.h"

namespace velmora {

// Reads installed scenario definitions. Stateless; reads synchronously on the calling thread.
class ScenarioLoader {
public:
    // Every file below the directory (links neither listed nor followed) whose name, upper-cased,
    // is "SCENARIO.MD", in listing order. Names below the directory that begin with "." are
    // skipped: the installer's staging and backup folders live there. A file that fails is logged
    // as a warning "Failed to load scenario file <path>: <error>" and skipped; a missing directory
    // gives none; a listing that fails throws IoError "Failed to load scenarios from directory:
    // <error>".
    QCoro::Task<QList<VelmicScenario>> loadFromDirectory(QString directory) const;
    // None when the file is missing or blank; otherwise VelmicScenario::fromFile of its text.
    // Throws IoError "Failed to load scenario file <path>: <error>".
    QCoro::Task<std::optional<VelmicScenario>> loadFromFile(QString path) const;

    // loadFromDirectory's work; each file that fails adds its error ("Failed to load scenario file
    // <path>: <error>") to `failures`.
    static QList<VelmicScenario> readDirectory(const QString& directory,
                                               QStringList* failures = nullptr);
    static std::optional<VelmicScenario> readFile(const QString& path);
};

}  // namespace velmora
