#include "quintarel/core/asset/models/skill_entry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QStringList>

#include "framework/data/sqlite/sqlite_row.h"

namespace quintarel {

namespace {

bool isLowerAlnum(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'); }

bool needsQuoting(const QString& value) {
    static const QString indicators = QStringLiteral("-?:,[]{}#&*!|>'\"%@`");
    if (value.isEmpty()) return false;
    if (indicators.contains(value.front())) return true;
    if (value.contains(QStringLiteral(": ")) || value.contains(QStringLiteral(" #"))) return true;
    for (const QChar c : value)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator || c.unicode() == 0x85)
            return true;
    return false;
}

QString doubleQuoted(const QString& value) {
    QString out = QStringLiteral("\"");
    for (const QChar c : value) {
        switch (c.unicode()) {
            case u'\\':
                out += QStringLiteral("\\\\");
                break;
            case u'"':
                out += QStringLiteral("\\\"");
                break;
            case u'\n':
                out += QStringLiteral("\\n");
                break;
            case u'\r':
                out += QStringLiteral("\\r");
                break;
            case u'\t':
                out += QStringLiteral("\\t");
                break;
            default:
                if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.unicode() == 0x85 ||
                    c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                    out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
                else
                    out += c;
        }
    }
    return out + u'"';
}

QString scalar(const QString& value) { return needsQuoting(value) ? doubleQuoted(value) : value; }

QString textOr(const QVariantMap& map, const QString& column, const QString& fallback) {
    return framework::row::optText(map, column).value_or(fallback);
}

QDateTime localTime(const std::optional<qint64>& ms) {
    return ms ? QDateTime::fromMSecsSinceEpoch(*ms) : QDateTime();
}

QVariant msOrNull(const QDateTime& time) {
    return time.isValid() ? QVariant(time.toMSecsSinceEpoch()) : QVariant();
}

QList<QString> tagsFromJson(const std::optional<QString>& text) {
    QList<QString> tags;
    if (!text) return tags;
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8());
    if (!doc.isArray()) return tags;
    for (const QJsonValue& value : doc.array()) {
        // Numbers and other values become their JSON text ("3", "2.5", "true").
        tags.append(value.isString() ? value.toString()
                                     : QString::fromUtf8(QJsonDocument(QJsonArray{value})
                                                             .toJson(QJsonDocument::Compact)
                                                             .mid(1)
                                                             .chopped(1)));
    }
    return tags;
}

}  // namespace

SkillEntry SkillEntry::fromMap(const QVariantMap& map) {
    namespace row = framework::row;
    SkillEntry entry;
    entry.id = row::reqText(map, QStringLiteral("id"));
    entry.murnId = row::reqText(map, QStringLiteral("murn_id"));
    entry.name = row::reqText(map, QStringLiteral("name"));
    entry.description = textOr(map, QStringLiteral("description"), QString());
    entry.category = textOr(map, QStringLiteral("category"), QStringLiteral("general"));
    entry.content = textOr(map, QStringLiteral("content"), QString());
    entry.tags = tagsFromJson(row::optText(map, QStringLiteral("tags")));
    entry.createdBy = textOr(map, QStringLiteral("created_by"), QStringLiteral("agent"));
    entry.useCount = static_cast<int>(row::optInt(map, QStringLiteral("use_count")).value_or(0));
    entry.createdAt =
        QDateTime::fromMSecsSinceEpoch(row::optInt(map, QStringLiteral("created_at")).value_or(0));
    entry.updatedAt = localTime(row::optInt(map, QStringLiteral("updated_at")));
    entry.lastUsedAt = localTime(row::optInt(map, QStringLiteral("last_used_at")));
    entry.marketSkillId = row::optText(map, QStringLiteral("market_skill_id"));
    entry.marketVersion = row::optText(map, QStringLiteral("market_version"));
    entry.marketSource = textOr(map, QStringLiteral("market_source"), QStringLiteral("local"));
    entry.displayName = row::optText(map, QStringLiteral("display_name"));
    return entry;
}

QVariantMap SkillEntry::toMap() const {
    QJsonArray tagArray;
    for (const QString& tag : tags) tagArray.append(tag);
    const auto optional = [](const std::optional<QString>& v) {
        return v ? QVariant(*v) : QVariant();
    };
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("murn_id"), murnId},
        {QStringLiteral("name"), name},
        {QStringLiteral("description"), description},
        {QStringLiteral("category"), category},
        {QStringLiteral("content"), content},
        {QStringLiteral("tags"),
         QString::fromUtf8(QJsonDocument(tagArray).toJson(QJsonDocument::Compact))},
        {QStringLiteral("created_by"), createdBy},
        {QStringLiteral("use_count"), static_cast<qint64>(useCount)},
        {QStringLiteral("created_at"), createdAt.toMSecsSinceEpoch()},
        {QStringLiteral("updated_at"), msOrNull(updatedAt)},
        {QStringLiteral("last_used_at"), msOrNull(lastUsedAt)},
        {QStringLiteral("market_skill_id"), optional(marketSkillId)},
        {QStringLiteral("market_version"), optional(marketVersion)},
        {QStringLiteral("market_source"), marketSource},
        {QStringLiteral("display_name"), optional(displayName)},
    };
}

QString SkillEntry::shownName() const {
    return displayName && !displayName->isEmpty() ? *displayName : name;
}

SkillEntry SkillEntry::copyWith(std::optional<QString> newContent,
                                std::optional<QString> newDescription,
                                std::optional<std::optional<QString>> newMarketSkillId,
                                std::optional<QList<QString>> newTags,
                                std::optional<QDateTime> newUpdatedAt) const {
    SkillEntry copy = *this;
    if (newContent) copy.content = *newContent;
    if (newDescription) copy.description = *newDescription;
    if (newMarketSkillId) copy.marketSkillId = *newMarketSkillId;
    if (newTags) copy.tags = *newTags;
    if (newUpdatedAt) copy.updatedAt = *newUpdatedAt;
    return copy;
}

bool SkillEntry::isValidName(const QString& name) {
    if (name.isEmpty() || name.size() > 64) return false;
    for (const QChar c : name)
        if (!isLowerAlnum(c) && c != u'-') return false;
    return isLowerAlnum(name.front()) && isLowerAlnum(name.back());
}

QString SkillEntry::toSkillMarkdown() const {
    QStringList tagLines;
    for (const QString& tag : tags) tagLines.append(QStringLiteral("  - ") + scalar(tag));
    QString text = QStringLiteral("---\nname: ") + scalar(name) +
                   QStringLiteral("\ndescription: ") +
                   scalar(description.isEmpty() ? name : description) +
                   QStringLiteral("\ncategory: ") + scalar(category) + QStringLiteral("\ntags:\n") +
                   (tagLines.isEmpty() ? QStringLiteral("  []") : tagLines.join(u'\n')) +
                   QStringLiteral("\ncreated_by: ") + scalar(createdBy) +
                   QStringLiteral("\ncreated_at: ") + createdAt.toString(Qt::ISODateWithMs);
    if (marketSkillId) text += QStringLiteral("\nmarket_skill_id: ") + scalar(*marketSkillId);
    return text + QStringLiteral("\n---\n\n") + content;
}

SkillSource skillSourceOf(const SkillEntry& skill) {
    if (skill.marketSkillId) return SkillSource::market;
    if (skill.createdBy == u"user") return SkillSource::user;
    if (skill.createdBy == u"background_reviewer") return SkillSource::autoLearned;
    if (skill.createdBy == u"agent") return SkillSource::agent;
    return SkillSource::unknown;
}

QString skillSourceName(SkillSource source) {
    switch (source) {
        case SkillSource::market:
            return QStringLiteral("market");
        case SkillSource::user:
            return QStringLiteral("user");
        case SkillSource::autoLearned:
            return QStringLiteral("autoLearned");
        case SkillSource::agent:
            return QStringLiteral("agent");
        case SkillSource::unknown:
            break;
    }
    return QStringLiteral("unknown");
}

QString skillSourceText(SkillSource source) {
    return QStringLiteral("SkillSource.") + skillSourceName(source);
}

}  // namespace quintarel
