#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "agent_benches/scholar/drafts/scholar_draft_controller.h"
#include "framework/core/json/json.h"

namespace agent_benches {

// A delivered draft as the bench keeps it across runtimes, with the path it was saved under.
struct ScholarStoredDraft {
    ScholarDraftRef draft;
    std::optional<QString> savedPath;
};

// The controller's drafts in order of opening, each {"status", "artifactType", "title",
// "format", "content", "sources": [{"path"}], "createdAt" (ISO-8601 UTC with milliseconds),
// "savedPath" (a text, or null while unsaved)}.
framework::Json scholarStoredDraftsJson(const ScholarDraftController& drafts);

// What scholarStoredDraftsJson wrote, in its order. An entry that does not read as a draft
// (a missing or mistyped key, an unknown type or format, a format that does not fit the type, a
// source path outside the workspace folders, a time that does not parse) is left out and logged,
// and the others still read; anything but a list reads as none.
QList<ScholarStoredDraft> scholarStoredDraftsFrom(const framework::Json& stored);

}  // namespace agent_benches
