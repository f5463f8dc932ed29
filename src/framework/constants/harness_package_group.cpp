#include "framework/constants/harness_package_group.h"

#include <array>

namespace framework {

namespace {

struct PackageGroupRow {
    const char* name;
    const char* id;
    const char* label;
};

constexpr std::array<PackageGroupRow, 12> kPackageGroupRows = {{
    {"expert", "expert", "临床专家"},
    {"psychiatry", "psychiatry", "精神心理"},
    {"consult", "consult", "心理咨询"},
    {"neurology", "neurology", "神经内科"},
    {"rheum", "rheum", "风湿免疫"},
    {"visitor", "visitor", "来访随访"},
    {"learning", "learning", "教学培训"},
    {"research", "research", "科研论文"},
    {"customer", "consumer", "个人守护"},
    {"family", "family", "家庭守护"},
    {"integral", "ims", "整合心理"},
    {"lawyer", "lawyer", "法律咨询"},
}};

}  // namespace

const QList<HarnessPackageGroup::Entry>& HarnessPackageGroup::values() {
    static const QList<Entry> all = [] {
        QList<Entry> list;
        for (int i = 0; i < int(kPackageGroupRows.size()); ++i) list.append(Entry(i));
        return list;
    }();
    return all;
}

QString HarnessPackageGroup::id(Entry e) { return QString::fromLatin1(kPackageGroupRows.at(e).id); }
QString HarnessPackageGroup::label(Entry e) {
    return QString::fromUtf8(kPackageGroupRows.at(e).label);
}
QString HarnessPackageGroup::toString(Entry e) {
    return QStringLiteral("HarnessPackageGroup.") +
           QString::fromLatin1(kPackageGroupRows.at(e).name);
}

std::optional<HarnessPackageGroup::Entry> HarnessPackageGroup::fromId(
    const std::optional<QString>& id) {
    if (!id || id->isEmpty()) return std::nullopt;
    for (Entry e : values()) {
        if (HarnessPackageGroup::id(e) == *id) return e;
    }
    return std::nullopt;
}

}  // namespace framework
