#pragma once

#include <QColor>
#include <QList>
#include <QPointF>

namespace framework {

struct BoxShadow {
    QColor color{};
    QPointF offset{};
    double blurRadius = 0;
    double spreadRadius = 0;
    bool operator==(const BoxShadow&) const = default;
};

// The glass look of the dashboard cards.
class UITheme {
public:
    static const QList<BoxShadow>& mainShadow();
    static const QColor& cardBg();
    static const QColor& cardBorder();
    static double mainRadius() { return 24; }
};

}  // namespace framework
