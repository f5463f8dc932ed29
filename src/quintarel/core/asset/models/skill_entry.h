#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace quintarel {

// One reusable skill of a Murn: a SKILL.md file under the Murn's "skills" folder plus a row of
// its skill table.
struct SkillEntry {
    QString id;
    QString murnId;
    QString name;
    QString description;
    QString category = QStringLiteral("general");
    QString content;
    QList<QString> tags;
    QString createdBy;
    int useCount = 0;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QString> marketSkillId;
    QString marketSource = QStringLiteral("local");

    // 1 to 64 characters of lower-case ASCII letters, digits and "-", beginning and ending with
    // a letter or digit.
    static bool isValidName(const QString& name);

    // The SKILL.md text: front matter (name, description, category, tags, created_by,
    // created_at, market_skill_id for a market skill) and the body. A value holding a line
    // break, beginning with a YAML indicator or holding ": " or " #" is written as a
    // double-quoted scalar, so no value can add or change a key.
    QString toSkillMarkdown() const;

    bool operator==(const SkillEntry&) const = default;
};

}  // namespace quintarel
