#pragma once

#include <QIcon>
#include <QString>
#include <functional>

namespace chat {

// One in-content action of a card (a date picker's "选择日期", a scanner button).
struct CardContentActionSpec {
    QString label;
    QIcon icon;
    std::function<void()> onPressed;  // may be absent: a disabled button
    double iconSize = 20;
    bool flag = false;  // carried for the cards that set it; the bar does not read it
};

}  // namespace chat
