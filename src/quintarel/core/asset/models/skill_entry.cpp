#include "quintarel/core/asset/models/skill_entry.h"

#include <QStringList>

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

}  // namespace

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
                   QStringLiteral("\ndescription: ") + scalar(description) +
                   QStringLiteral("\ncategory: ") + scalar(category) + QStringLiteral("\ntags:\n") +
                   (tagLines.isEmpty() ? QStringLiteral("  []") : tagLines.join(u'\n')) +
                   QStringLiteral("\ncreated_by: ") + scalar(createdBy) +
                   QStringLiteral("\ncreated_at: ") + createdAt.toString(Qt::ISODateWithMs);
    if (marketSkillId) text += QStringLiteral("\nmarket_skill_id: ") + scalar(*marketSkillId);
    return text + QStringLiteral("\n---\n\n") + content;
}

}  // namespace quintarel
