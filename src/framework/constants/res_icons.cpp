#include "framework/constants/res_icons.h"

#include <array>

namespace framework {

namespace {

struct ResIconRow {
    const char* name;
    const char* value;
    char32_t codePoint;
    const char* iconName;
    const char* label;
};

// Indexed by ResIcons::Entry.
constexpr std::array<ResIconRow, 22> kResIconRows = {{
    {"smartToy", "smart_toy", 0xF3A8, "smart_toy_outlined", "AI助手"},
    {"psychology", "psychology", 0xF08B1, "psychology_alt_outlined", "心理"},
    {"assistant", "assistant", 0xEE9D, "", "助理"},
    {"supportAgent", "support_agent", 0xF403, "", "客服"},
    {"medical", "medical", 0xF06FC, "medical_information_outlined", "医疗"},
    {"science", "science", 0xF33D, "science_outlined", "科学"},
    {"school", "school", 0xF33C, "", "教育"},
    {"biotech", "biotech", 0xEECF, "biotech_outlined", "研究"},
    {"chat", "chat", 0xEF42, "chat_bubble_outline_outlined", "对话"},
    {"analytics", "analytics", 0xEE74, "analytics_outlined", "分析"},
    {"search", "search", 0xF1AD, "manage_search_outlined", "检索"},
    {"code", "code", 0xEF66, "code_outlined", "编程"},
    {"work", "work", 0xF4D4, "", "工作"},
    {"supervisor", "supervisor", 0xF402, "", "监督"},
    {"insights", "insights", 0xF132, "", "洞察"},
    {"clinical", "clinical", 0xF17E, "local_hospital_outlined", "临床"},
    {"summarize", "summarize", 0xF3FF, "summarize_outlined", "文书"},
    {"orchestrator", "orchestrator", 0xF194, "", "调度"},
    {"followup", "followup", 0xF109, "", "随访"},
    {"profile", "profile", 0xF27D, "", "画像"},
    {"group", "group", 0xF0DB, "groups_outlined", "群组"},
    {"person", "person", 0xF27A, "person_outline_outlined", "个人"},
}};

const ResIconRow& resIconRow(ResIcons::Entry e) { return kResIconRows.at(e); }

}  // namespace

const QList<ResIcons::Entry>& ResIcons::values() {
    static const QList<Entry> all = [] {
        QList<Entry> list;
        for (int i = 0; i < int(kResIconRows.size()); ++i) list.append(Entry(i));
        return list;
    }();
    return all;
}

QString ResIcons::value(Entry e) { return QString::fromLatin1(resIconRow(e).value); }
IconData ResIcons::icon(Entry e) { return IconData{resIconRow(e).codePoint}; }
QString ResIcons::iconName(Entry e) { return QString::fromLatin1(resIconRow(e).iconName); }
QString ResIcons::label(Entry e) { return QString::fromUtf8(resIconRow(e).label); }
QString ResIcons::toString(Entry e) {
    return QStringLiteral("ResIcons.") + QString::fromLatin1(resIconRow(e).name);
}

ResIcons::Entry ResIcons::fromValue(const std::optional<QString>& value) {
    if (!value) return smartToy;
    for (Entry e : values()) {
        if (ResIcons::value(e) == *value) return e;
    }
    return smartToy;
}

}  // namespace framework
