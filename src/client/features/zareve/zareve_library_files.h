#pragma once

#include <QString>

#include "agent_benches/zareve/common/zareve_user_workbench.h"
#include "agent_benches/zareve/zareve_bench_records.h"

// The read-only views of a knowledge library's folder and the one edit of its files. Blocking:
// any thread. Failures are framework::StateError "zareve_bench.…" or framework::IoError.
namespace client::zareve_library_files {

// The root's "artifacts", "drafts", "working", "zareve-candidates", "imports" and "kb.json",
// and everything below them; links are shown as files and never followed. Throws
// "zareve_bench.knowledge_base_directory_missing" without the folder.
agent_benches::ZareveLibraryFileTree list(const QString& root);

// Replaces an existing file below the root. The path may not climb out ("..", with "/" or "\",
// or absolute), nor lead through or to a link, nor end outside the root once resolved:
// "zareve_bench.file_path_outside_knowledge_base"; a missing file is
// "zareve_bench.file_not_found".
void save(const QString& root, const QString& content, const QString& relativePath);

// The overview of the active database in `buildFolder` (two fixed reads on a read-only
// connection), or the empty overview naming `datasetVersion` while none is built.
agent_benches::ZareveLibraryOverview overview(const QString& buildFolder,
                                              const QString& datasetVersion);

}  // namespace client::zareve_library_files
