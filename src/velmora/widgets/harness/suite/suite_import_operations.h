#pragma once

#include <QCoroTask>
#include <memory>

#include "velmora/widgets/harness/suite/suite_import_state.h"

class QWidget;

namespace framework {
class FilePicker;
}

// The suite import wizard's operations over its shared state. They never throw: a load reports
// its failure in `loadingError`, an import counts its failures. Every write is one state update.
// UI thread; pass the state as a named local (coroutine arguments).
namespace velmora {

class ResourceRegistry;

namespace suite_import {

using SharedSuiteImportState = std::shared_ptr<SuiteImportDialogState>;

// The largest manifest read, from a file or an address.
inline constexpr qint64 kMaxSuiteManifestBytes = 10'485'760;

// manifestUrl: the trimmed address is not empty; localFile: a file is picked.
bool canProceed(const SuiteImportFields& fields);

// Asks for one "JSON (*.json)" file; a chosen one becomes the picked file, a cancel changes
// nothing.
QCoro::Task<> pickFile(SharedSuiteImportState state, framework::FilePicker& picker,
                       QWidget* context);

// Goes to the preview at once; reads the manifest (an http(s) address through the package
// downloader, or the picked file, at most kMaxSuiteManifestBytes), decodes and checks it on a
// worker, sends the seven registry queries together and plans the import. Success stores the
// manifest and plan and stays on the preview; any failure goes back to the source with its
// text, the earlier manifest and plan left as they were.
QCoro::Task<> loadPreview(SharedSuiteImportState state);

// The API calls the import of the state's plan would make.
int countTotalOps(const SuiteImportFields& fields);

// Carries out the plan: one package import holding the selected packages, then one save per
// applied policy, language type, platform and execution profile, one call at a time, each failure
// counted and the rest still made; then the result step, then the suite's resources into `registry`
// (none: skipped), a failure there only logged. Runs to its end when the dialog closes meanwhile.
QCoro::Task<> executeImport(SharedSuiteImportState state, ResourceRegistry* registry);

}  // namespace suite_import
}  // namespace velmora
