// The market's SKILL.md reader, apart from the store so the fuzz target takes it alone.
#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <QUuid>

#include "quintarel/stores/murn_skill_hub_store.h"

namespace quintarel {

SkillEntry MurnSkillHubStore::_parseSkillContent(const QString& text, const QString& murnId,
                                                 const QString& marketSkillId) {
    static const QRegularExpression frontMatterPattern(
        QStringLiteral("^---\\s*\\n(.*?)\\n---\\s*\\n(.*)"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tagsPattern(
        QStringLiteral("tags:\\s*\\n((?:\\s+-\\s+\\S+\\n?)+)"));
    static const QRegularExpression tagPrefix(QStringLiteral("^\\s+-\\s*"));

    QString frontMatter;
    QString body = text;
    const QRegularExpressionMatch match = frontMatterPattern.match(text);
    if (match.hasMatch()) {
        frontMatter = match.captured(1);
        body = match.captured(2);
    }

    QString name;
    QString description;
    QString category = QStringLiteral("general");
    QString version = QStringLiteral("1.0.0");
    for (const QString& line : frontMatter.split(u'\n')) {
        const QStringList parts = line.split(u':');
        if (parts.size() < 2) continue;
        const QString key = parts.first().trimmed();
        const QString value = parts.mid(1).join(u':').trimmed();
        if (key == u"name") {
            name = value;
        } else if (key == u"description") {
            description = value;
        } else if (key == u"category") {
            category = value;
        } else if (key == u"version") {
            version = value;
        }
    }

    QList<QString> tags;
    const QRegularExpressionMatch tagsMatch = tagsPattern.match(frontMatter);
    if (tagsMatch.hasMatch()) {
        for (QString piece : tagsMatch.captured(1).split(u'\n')) {
            piece = piece.remove(tagPrefix).trimmed();
            if (!piece.isEmpty()) tags.append(piece);
        }
    }

    if (name.isEmpty()) name = QStringLiteral("market-skill-") + marketSkillId.left(8);

    SkillEntry entry;
    entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    entry.murnId = murnId;
    entry.name = name;
    entry.description = description;
    entry.category = category;
    entry.tags = tags;
    entry.content = body.trimmed();
    entry.createdBy = QStringLiteral("market");
    entry.useCount = 0;
    entry.createdAt = QDateTime::currentDateTime();
    entry.marketSkillId = marketSkillId;
    entry.marketVersion = version;
    entry.marketSource = QStringLiteral("installed_from_market");
    return entry;
}

}  // namespace quintarel
