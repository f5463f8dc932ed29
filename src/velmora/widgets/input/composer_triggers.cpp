#include "velmora/widgets/input/composer_triggers.h"

#include <QRegularExpression>

namespace velmora {

namespace {

const QRegularExpression& skillQueryPattern() {
    static const QRegularExpression pattern(QStringLiteral("@skill:([\\w\\-]*)\\z"));
    return pattern;
}

const QRegularExpression& fileQueryPattern() {
    static const QRegularExpression pattern(QStringLiteral("@([\\w.\\-]*)\\z"));
    return pattern;
}

std::optional<QString> trailingQuery(const QString& triggerText, const QRegularExpression& re) {
    const QRegularExpressionMatch match = re.match(triggerText);
    if (!match.hasMatch()) return std::nullopt;
    return match.captured(1).toLower();
}

}  // namespace

QString composerTriggerText(const QString& text, int caret) {
    return caret <= 0 ? text : text.left(caret);
}

std::optional<QString> skillMentionQuery(const QString& triggerText) {
    return trailingQuery(triggerText, skillQueryPattern());
}

std::optional<QString> fileMentionQuery(const QString& triggerText) {
    return trailingQuery(triggerText, fileQueryPattern());
}

std::optional<QList<SlashCmd>> slashCommandMatches(const QString& text,
                                                   const QList<SlashCmd>& commands) {
    if (!text.startsWith(QLatin1Char('/'))) return std::nullopt;
    const QString query = text.mid(1).toLower();
    QList<SlashCmd> matches;
    for (const SlashCmd& command : commands)
        if (query.isEmpty() || command.name.toLower().startsWith(query)) matches.append(command);
    return matches;
}

std::optional<ComposerEdit> removeMention(const QString& text, int caret, MentionKind kind) {
    const QRegularExpression& re =
        kind == MentionKind::skill ? skillQueryPattern() : fileQueryPattern();
    const QString trigger = composerTriggerText(text, caret);
    const QRegularExpressionMatch match = re.match(trigger);
    if (!match.hasMatch()) return std::nullopt;
    const int start = int(match.capturedStart());
    const int end = caret <= 0 ? int(text.size()) : caret;
    return ComposerEdit{text.left(start) + text.mid(end), start};
}

QList<int> firstNameMatches(const QList<QString>& names, const QString& query, int limit) {
    QList<int> hits;
    for (int i = 0; i < names.size() && hits.size() < limit; ++i)
        if (query.isEmpty() || names[i].toLower().contains(query)) hits.append(i);
    return hits;
}

}  // namespace velmora
