#pragma once

#include <QRegularExpression>
#include <QString>

namespace velmora {

// `text` with every match of `expression` replaced by `replacement`, in which "$1"…"$99" and
// "${n}" stand for a captured group (empty when it took no part), "$&" for the whole match and
// "$$" for "$". Two digits name a group only when the expression has that many groups, else one
// digit does; a reference to a group that does not exist, and any other "$", stays as written.
// Empty matches are replaced too ("^" inserts at the start). Any thread.
QString replaceRegexMatches(const QString& text, const QRegularExpression& expression,
                            const QString& replacement);

}  // namespace velmora
