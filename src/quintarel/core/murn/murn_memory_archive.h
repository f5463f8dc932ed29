#pragma once

#include <QString>
#include <optional>

namespace quintarel {

// What archiving a MEMORY.md text moves out and what stays.
struct MemoryArchivePlan {
    enum class Kind { separator, datedSections };
    Kind kind = Kind::separator;
    qsizetype archivedCount = 0;
    QString archivedText;  // the snapshot's body
    QString keptText;      // the new MEMORY.md

    bool operator==(const MemoryArchivePlan&) const = default;
};

// A text with the entry separator "\n---\n" is archived when it holds more than 100 entries
// after its head; any other text when it holds more than 100 sections under "## yyyy-mm-dd"
// headings. The newest 30 entries or sections stay, behind the head or the preamble. nullopt
// when nothing is to be archived. Pure; any thread.
std::optional<MemoryArchivePlan> planMemoryArchive(const QString& text);

}  // namespace quintarel
