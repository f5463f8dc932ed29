#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "velmora/widgets/input/widgets/composer_types.h"

namespace velmora {

// The composer's text rules: which pop-up list a text and caret open, and how a chosen mention
// leaves the text. Mentions match at the very end of the text before the caret ("\z", so a
// final line break ends a mention) with ASCII word characters only. Pure functions.

// The text before `caret`, or the whole text when the caret is 0 or below.
QString composerTriggerText(const QString& text, int caret);
// The query after a trailing "@skill:" (letters, digits, "_", "-"), lower-cased.
std::optional<QString> skillMentionQuery(const QString& triggerText);
// The query after a trailing "@" (also "."), lower-cased.
std::optional<QString> fileMentionQuery(const QString& triggerText);
// The palette for a whole text beginning with "/": the commands whose name begins with the
// lower-cased rest, all for an empty rest; none when the text does not begin with "/".
std::optional<QList<SlashCmd>> slashCommandMatches(const QString& text,
                                                   const QList<SlashCmd>& commands);

// A text with its caret.
struct ComposerEdit {
    QString text;
    int caret = 0;

    bool operator==(const ComposerEdit&) const = default;
};

enum class MentionKind { skill, file };

// The text with the trailing mention before the caret (the end without a caret) removed and
// the caret where it began; none when no mention ends there.
std::optional<ComposerEdit> removeMention(const QString& text, int caret, MentionKind kind);

// The first `limit` of `names` (in order) whose lower-cased text contains `query`; all for an
// empty query. Returns their indices.
QList<int> firstNameMatches(const QList<QString>& names, const QString& query, int limit = 8);

}  // namespace velmora
