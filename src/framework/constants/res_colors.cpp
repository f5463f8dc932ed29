#include "framework/constants/res_colors.h"

#include <array>

namespace framework {

namespace {

struct ResColorRow {
    const char* name;
    int value;
    QRgb argb;
    const char* label;
};

constexpr std::array<ResColorRow, 10> kResColorRows = {{
    {"blue", 1, 0xFF5B9BD5, "蓝色"},
    {"red", 2, 0xFFE57373, "红色"},
    {"green", 3, 0xFF81C784, "绿色"},
    {"orange", 4, 0xFFFFB74D, "橙色"},
    {"purple", 5, 0xFFBA68C8, "紫色"},
    {"teal", 6, 0xFF80CBC4, "青色"},
    {"pink", 7, 0xFFF48FB1, "粉色"},
    {"indigo", 8, 0xFF9FA8DA, "靛蓝色"},
    {"cyan", 9, 0xFF80DEEA, "蓝绿色"},
    {"amber", 10, 0xFFFFD54F, "琥珀色"},
}};

}  // namespace

const QList<ResColors::Entry>& ResColors::values() {
    static const QList<Entry> all = [] {
        QList<Entry> list;
        for (int i = 0; i < int(kResColorRows.size()); ++i) list.append(Entry(i));
        return list;
    }();
    return all;
}

int ResColors::value(Entry e) { return kResColorRows.at(e).value; }
QColor ResColors::color(Entry e) { return QColor::fromRgba(kResColorRows.at(e).argb); }
QString ResColors::label(Entry e) { return QString::fromUtf8(kResColorRows.at(e).label); }
QString ResColors::toString(Entry e) {
    return QStringLiteral("ResColors.") + QString::fromLatin1(kResColorRows.at(e).name);
}

ResColors::Entry ResColors::fromValue(int value) {
    for (Entry e : values()) {
        if (ResColors::value(e) == value) return e;
    }
    return blue;
}

}  // namespace framework
