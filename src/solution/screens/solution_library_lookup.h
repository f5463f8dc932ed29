#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "solution/core/solution_catalogue.h"

namespace solution {

class SolutionRepository;

// The library record of a solution among the first 50 of the library: what a screen that has
// only a solution id shows of it (its name above all). None when the library fails, which is
// logged, or does not list it among them. Never throws.
QCoro::Task<std::optional<DigitalSolution>> findLibrarySolution(
    std::shared_ptr<SolutionRepository> repository, QString solutionId);

}  // namespace solution
