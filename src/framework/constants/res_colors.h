#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace framework {

// The colour choices of a personal agent, by stored code.
class ResColors {
public:
    enum Entry { blue, red, green, orange, purple, teal, pink, indigo, cyan, amber };
    static const QList<Entry>& values();

    static int value(Entry e);
    static QColor color(Entry e);
    static QString label(Entry e);
    static QString toString(Entry e);

    // The entry of the code; blue for an unknown code.
    static Entry fromValue(int value);
    static QColor toColor(int value) { return color(fromValue(value)); }
};

}  // namespace framework
