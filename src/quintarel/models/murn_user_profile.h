#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace quintarel {

// The structured form of a Murn's "memory/USER.md". Pure; any thread.
struct MurnUserProfile {
    std::optional<QString> name;
    std::optional<QString> department;
    std::optional<QString> title;
    QStringList specialties;
    QStringList workPreferences;
    QString customNotes;

    // "# 用户画像", the three basic lines (always), then the sections that have content.
    QString toMarkdown() const;
    // A text without any of the three basic lines is free text: it becomes `customNotes`,
    // trimmed. Never fails.
    static MurnUserProfile fromMarkdown(const QString& text);

    // The body of the first "## <title>" section, up to the next heading line or the end.
    static std::optional<QString> extractSection(const QString& text, const QString& title);
    // The section's lines split at "," and "，", trimmed; headings, "- " lines and empty
    // pieces left out.
    static QStringList extractList(const QString& text, const QString& title);

    bool isEmpty() const;
    bool operator==(const MurnUserProfile&) const = default;
};

}  // namespace quintarel
