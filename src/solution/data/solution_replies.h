#pragma once

#include <QList>

#include "solution/core/solution_catalogue.h"
#include "solution/core/solution_runtime.h"
#include "solution/core/solution_wire.h"

// The reply shapes the solution endpoints may answer in, read into records. Each reader takes
// the whole decoded body the transport returned.
namespace solution::replies {

// A list is the payload itself; else the value under "data" when the map has that key, else
// the map.
Json payload(const Json& reply);
Json payloadMap(const Json& reply);

SolutionPage<DigitalSolution> solutionPage(const Json& reply);
DigitalSolutionVersion solutionVersion(const Json& reply);
SolutionSnapshot snapshot(const Json& reply);
// The first binding of a list, or the one binding.
SolutionBinding binding(const Json& reply);
SolutionPage<ExecutionSession> executionPage(const Json& reply);
QList<QualityAssessment> qualityList(const Json& reply);
SolutionPage<SolutionReport> reportPage(const Json& reply);
LongitudinalAnalysis longitudinal(const Json& reply);

}  // namespace solution::replies
