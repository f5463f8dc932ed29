#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace velmora {

// A skill of a plug-in, read from a Markdown file of the plug-in's skills directory.
struct SkillComponent {
    QString name;
    QString description;
    std::optional<QString> version;
    QString content;  // the body after the front matter
    QString path;
    QList<QString> tools;

    // Throws framework::FormatError "SkillComponent requires name in frontmatter" without a "name",
    // and framework::FormatError when name, description or version is present and not a text.
    static SkillComponent fromMarkdown(const QString& path, const QString& text);
    // "SkillComponent(name: …, version: …, tools: n)".
    QString toString() const;

    bool operator==(const SkillComponent&) const = default;
};

// A slash command of a plug-in; its body and "argument-hint" are not kept.
struct CommandComponent {
    QString name;
    QString description;

    // The name from the file name when the front matter has none. Throws framework::FormatError
    // when name or description is present and not a text.
    static CommandComponent fromMarkdown(const QString& path, const QString& text);
    // "CommandComponent(name: …, description: …)".
    QString toString() const;

    bool operator==(const CommandComponent&) const = default;
};

}  // namespace velmora
