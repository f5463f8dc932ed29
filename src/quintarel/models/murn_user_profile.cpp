#include "quintarel/models/murn_user_profile.h"

#include <QRegularExpression>

namespace quintarel {

namespace {

// White space as the file format counts it: ASCII, the line separators and the Unicode
// spaces (the ideographic space among them).
const QString kProfileSpace = QStringLiteral(
    "[\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}"
    "\\x{205F}\\x{3000}\\x{FEFF}]");

struct BasicLine {
    bool present = false;
    std::optional<QString> value;
};

BasicLine basicLine(const QString& text, const QString& label) {
    const QRegularExpression line(QStringLiteral("- ") + QRegularExpression::escape(label) +
                                  QStringLiteral("[：:]([^\\n]*)"));
    const QRegularExpressionMatch match = line.match(text);
    if (!match.hasMatch()) return {};
    const QString value = match.captured(1).trimmed();
    return {true, value.isEmpty() ? std::nullopt : std::optional<QString>(value)};
}

void appendListSection(QString& out, const QString& title, const QStringList& items) {
    if (items.isEmpty()) return;
    out += QStringLiteral("## ") + title + u'\n' + items.join(QStringLiteral(", ")) +
           QStringLiteral("\n\n");
}

}  // namespace

QString MurnUserProfile::toMarkdown() const {
    QString out = QStringLiteral("# 用户画像\n\n## 基本信息\n");
    out += QStringLiteral("- 姓名：") + name.value_or(QString()) + u'\n';
    out += QStringLiteral("- 科室：") + department.value_or(QString()) + u'\n';
    out += QStringLiteral("- 职称：") + title.value_or(QString()) + u'\n';
    out += u'\n';
    appendListSection(out, QStringLiteral("专业领域"), specialties);
    appendListSection(out, QStringLiteral("工作偏好"), workPreferences);
    if (!customNotes.isEmpty())
        out += QStringLiteral("## 自定义备注\n") + customNotes + QStringLiteral("\n\n");
    return out;
}

MurnUserProfile MurnUserProfile::fromMarkdown(const QString& text) {
    const BasicLine nameLine = basicLine(text, QStringLiteral("姓名"));
    const BasicLine departmentLine = basicLine(text, QStringLiteral("科室"));
    const BasicLine titleLine = basicLine(text, QStringLiteral("职称"));
    MurnUserProfile profile;
    if (!nameLine.present && !departmentLine.present && !titleLine.present) {
        profile.customNotes = text.trimmed();
        return profile;
    }
    profile.name = nameLine.value;
    profile.department = departmentLine.value;
    profile.title = titleLine.value;
    profile.specialties = extractList(text, QStringLiteral("专业领域"));
    profile.workPreferences = extractList(text, QStringLiteral("工作偏好"));
    profile.customNotes =
        extractSection(text, QStringLiteral("自定义备注")).value_or(QString()).trimmed();
    return profile;
}

std::optional<QString> MurnUserProfile::extractSection(const QString& text, const QString& title) {
    const QRegularExpression section(QStringLiteral("##") + kProfileSpace + u'*' +
                                     QRegularExpression::escape(title) + kProfileSpace +
                                     QStringLiteral("*\\n([\\s\\S]+?)(?=\\n#|\\z)"));
    const QRegularExpressionMatch match = section.match(text);
    if (!match.hasMatch()) return std::nullopt;
    return match.captured(1);
}

QStringList MurnUserProfile::extractList(const QString& text, const QString& title) {
    QStringList items;
    const std::optional<QString> body = extractSection(text, title);
    if (!body) return items;
    static const QRegularExpression comma(QStringLiteral("[,，]"));
    for (const QString& rawLine : body->split(u'\n')) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(QStringLiteral("- ")))
            continue;
        for (const QString& piece : line.split(comma)) {
            const QString item = piece.trimmed();
            if (!item.isEmpty()) items.append(item);
        }
    }
    return items;
}

bool MurnUserProfile::isEmpty() const {
    const auto blank = [](const std::optional<QString>& v) { return !v || v->isEmpty(); };
    return blank(name) && blank(department) && blank(title) && specialties.isEmpty() &&
           workPreferences.isEmpty() && customNotes.isEmpty();
}

}  // namespace quintarel
