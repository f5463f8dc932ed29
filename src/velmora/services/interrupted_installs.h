#pragma once

#include <QString>

namespace velmora {

// What killed package installations left, removed at start before any installation runs: the
// package temp folders of processes that are gone, and in every plug-in, skill and scenario
// folder below the system folder `systemDir` (HarnessPackageDirectories' layout) the staging and
// backup folders, a package missing beside its backup moved back first. Never throws: what
// cannot be moved or removed is logged and left. Any thread, while no installation runs.
void repairInterruptedInstalls(const QString& systemDir);

}  // namespace velmora
