#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>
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
    // An invalid date-time stands for null.
    QDateTime updatedAt;
    QDateTime lastUsedAt;
    std::optional<QString> marketSkillId;
    std::optional<QString> marketVersion;
    QString marketSource = QStringLiteral("local");
    // The market listing's title of a skill installed from the market ("display_name"); none
    // for skills made here. The name stays the skill's identity: its folder, lookups, prompts.
    std::optional<QString> displayName;

    // From a row's column map, with the column defaults for null or absent columns. Tags are
    // JSON array text (anything else gives none). Throws framework::RowTypeError when id,
    // murn_id or name is not text or a time or use_count is not an integer.
    static SkillEntry fromMap(const QVariantMap& map);
    // The sixteen columns: tags as JSON array text, times as floored epoch milliseconds, nulls
    // as null values.
    QVariantMap toMap() const;
    // What the screens call the skill: its display name when it has a non-empty one, else its
    // name.
    QString shownName() const;
    // A copy with the given fields replaced.
    SkillEntry copyWith(std::optional<QString> newContent = std::nullopt,
                        std::optional<QString> newDescription = std::nullopt,
                        std::optional<std::optional<QString>> newMarketSkillId = std::nullopt,
                        std::optional<QList<QString>> newTags = std::nullopt,
                        std::optional<QDateTime> newUpdatedAt = std::nullopt) const;

    // 1 to 64 characters of lower-case ASCII letters, digits and "-", beginning and ending with
    // a letter or digit.
    static bool isValidName(const QString& name);

    // The SKILL.md text: front matter (name, description, category, tags, created_by,
    // created_at, market_skill_id for a market skill) and the body. A value holding a line
    // break, beginning with a YAML indicator or holding ": " or " #" is written as a
    // double-quoted scalar, so no value can add or change a key. An empty description is
    // written as the name: the skill loader skips a skill without one.
    QString toSkillMarkdown() const;

    bool operator==(const SkillEntry&) const = default;
};

// Where a skill came from, as the hub shows it; derived, never stored.
enum class SkillSource { market, user, autoLearned, agent, unknown };

// A market skill id wins; else by created_by: "user", "background_reviewer", "agent".
SkillSource skillSourceOf(const SkillEntry& skill);
// "market", "user", "autoLearned", "agent", "unknown".
QString skillSourceName(SkillSource source);
// "SkillSource." followed by the name.
QString skillSourceText(SkillSource source);

}  // namespace quintarel
