#include "velmora/core/skills/skill_front_matter.h"

#include <QStringList>

namespace velmora {

namespace {

const QString kMarker = QStringLiteral("---");

QString trimmedEnd(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) --end;
    return text.left(end);
}

}  // namespace

QMap<QString, SkillFrontMatterValue> SkillFrontMatter::extract(const QString& text) {
    QMap<QString, SkillFrontMatterValue> entries;
    if (!text.startsWith(kMarker)) return entries;
    const qsizetype closing = text.indexOf(kMarker, 3);
    if (closing < 0) return entries;
    const QStringList lines = text.mid(3, closing - 3).trimmed().split(u'\n');

    QString key;
    QString buffer;
    bool literal = false;
    bool inBlock = false;
    const qsizetype count = lines.size();
    for (qsizetype i = 0; i < count; ++i) {
        const QString& line = lines.at(i);
        if (inBlock) {
            const bool blank = line.trimmed().isEmpty();
            if (blank && i + 1 < count && !lines.at(i + 1).trimmed().isEmpty() &&
                !lines.at(i + 1).startsWith(u' ')) {
                entries.insert(key, trimmedEnd(buffer));
                inBlock = false;
                buffer.clear();
                continue;
            }
            if (literal) {
                if (!buffer.isEmpty() || !blank) buffer += line + u'\n';
            } else {
                if (!buffer.isEmpty() && !blank && !buffer.endsWith(u' ') &&
                    !line.startsWith(u' ')) {
                    buffer += u' ';
                }
                buffer += line;
            }
            if (i + 1 == count) {
                entries.insert(key, trimmedEnd(buffer));
                inBlock = false;
            }
            continue;
        }
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#')) continue;
        const qsizetype colon = trimmed.indexOf(u':');
        if (colon <= 0) continue;
        key = trimmed.left(colon).trimmed();
        const QString value = trimmed.mid(colon + 1).trimmed();
        if (value == QLatin1String("|") || value == QLatin1String(">")) {
            literal = value == QLatin1String("|");
            inBlock = true;
            buffer.clear();
            while (i + 1 < count && lines.at(i + 1).trimmed().isEmpty()) ++i;
        } else if (value.startsWith(u'[') && value.endsWith(u']')) {
            QList<QString> items;
            for (const QString& piece : value.mid(1, value.size() - 2).split(u',')) {
                items.append(piece.trimmed());
            }
            entries.insert(key, items);
        } else if (!value.isEmpty()) {
            entries.insert(key, value);
        }
    }
    return entries;
}

QString SkillFrontMatter::removeFrontMatter(const QString& text) {
    if (!text.startsWith(kMarker)) return text;
    const qsizetype closing = text.indexOf(kMarker, 3);
    if (closing < 0) return text;
    return text.mid(closing + 3).trimmed();
}

QList<QString> SkillFrontMatter::parseToolsList(const SkillFrontMatterValue* value) {
    QList<QString> tools;
    if (!value) return tools;
    if (const auto* list = std::get_if<QList<QString>>(value)) {
        for (const QString& item : *list) {
            if (!item.trimmed().isEmpty()) tools.append(item.trimmed());
        }
        return tools;
    }
    QString text = std::get<QString>(*value).trimmed();
    if (text.startsWith(u'[') && text.endsWith(u']')) text = text.mid(1, text.size() - 2);
    for (const QString& piece : text.split(u',')) {
        if (!piece.trimmed().isEmpty()) tools.append(piece.trimmed());
    }
    return tools;
}

}  // namespace velmora
