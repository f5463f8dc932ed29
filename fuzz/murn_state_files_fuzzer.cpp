// The personal agents' own state files read back from disk: any text of entries.jsonl, of the
// cloud sync state and of a workspaces.json entry reads without a failure other than the
// decoder's own refusal, and what was read writes and reads back as the same text.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "framework/core/json/json.h"
#include "fuzz_check.h"
#include "json_parse_check.h"
#include "quintarel/models/extended_workspace.h"
#include "quintarel/models/murn_memory_entry.h"
#include "quintarel/sync/murn_sync_state.h"

namespace {

void checkMemoryEntries(const QString& text) {
    const QString once = quintarel::formatMemoryEntries(quintarel::parseMemoryEntries(text));
    const QString twice = quintarel::formatMemoryEntries(quintarel::parseMemoryEntries(once));
    fuzzing::check(twice == once, "written entries read back as themselves");
}

void checkSyncState(const QString& text) {
    const QString once = quintarel::MurnSyncState::fromJsonText(text).toJsonText();
    fuzzing::check(quintarel::MurnSyncState::fromJsonText(once).toJsonText() == once,
                   "the written sync state reads back as itself");
}

void checkWorkspace(const QByteArray& bytes) {
    const std::optional<framework::Json> doc = framework::json::tryParse(bytes);
    if (!doc) return;
    std::optional<quintarel::ExtendedWorkspace> workspace;
    try {
        workspace = quintarel::ExtendedWorkspace::fromJson(*doc);
    } catch (const framework::JsonDecodeError&) {
        return;
    }
    const framework::Json written = workspace->toJson();
    fuzzing::check(quintarel::ExtendedWorkspace::fromJson(written).toJson() == written,
                   "the written workspace reads back as itself");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::checkJsonParsers(data, size);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    checkMemoryEntries(text);
    checkSyncState(text);
    checkWorkspace(bytes);
    return 0;
}
