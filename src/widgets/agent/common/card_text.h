#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace widgets {

// The texts of the result cards. `cardValue` is the empty-value rule: an absent value, an empty
// text or exactly "[]" shows "-"; a list is first joined as "[a, b]" (an empty list becomes "[]"
// and so "-"). `cardFormat` is the copy rule of the card titles: "-" for an empty text or "[]",
// otherwise every backslash followed by the letter n becomes a line break and "-".
QString cardValue(const QString& text);
QString cardValue(const std::optional<QString>& text);
QString cardValue(const QList<QString>& items);
QString cardFormat(const QString& text);
// "[a, b]": the items between brackets, separated by ", ".
QString joinCardList(const QList<QString>& items);

}  // namespace widgets
