#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <variant>

namespace velmora {

// A value of the skill front matter: a text or a list of texts.
using SkillFrontMatterValue = std::variant<QString, QList<QString>>;

// The line reader of skill files (no general YAML): keys with texts, bracketed lists and "|" or
// ">" blocks. Never throws.
class SkillFrontMatter {
public:
    // The entries of the block between a leading "---" and the next "---" (anywhere after index
    // 3); empty when there is none. Empty values store nothing; a later key replaces an earlier.
    static QMap<QString, SkillFrontMatterValue> extract(const QString& text);
    // The text after the closing "---", trimmed; the text unchanged without front matter.
    static QString removeFrontMatter(const QString& text);
    // A list's trimmed items, or a text's comma-separated pieces (brackets removed), trimmed;
    // empty ones dropped. Quotes stay.
    static QList<QString> parseToolsList(const SkillFrontMatterValue* value);
};

}  // namespace velmora
