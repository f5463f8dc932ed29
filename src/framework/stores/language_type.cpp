#include "framework/stores/language_type.h"

#include <array>

#include "framework/config/config.h"

namespace framework {

namespace {

struct LanguageTypeEntry {
    int type;
    const char* code;
    const char* pickerText;
};

constexpr std::array<LanguageTypeEntry, 22> kLanguageTypes{{
    {1, "zh", "助手 (zh)"},     {2, "cst", "咨询 (cst)"},  {3, "law", "法律 (law)"},
    {4, "en", "English (en)"},  {5, "sal", "薪资 (sal)"},  {6, "sol", "学习 (sol)"},
    {7, "tec", "技术 (tec)"},   {8, "nur", "护理 (nur)"},  {9, "res", "科研 (res)"},
    {10, "sca", "量表 (sca)"},  {11, "qiz", "测验 (qiz)"}, {12, "out", "门诊 (out)"},
    {13, "dev", "开发 (dev)"},  {14, "rhe", "风湿 (rhe)"}, {15, "aql", "整合 (aql)"},
    {16, "inp", "住院 (inp)"},  {19, "car", "守护 (car)"}, {21, "fam", "家庭 (fam)"},
    {22, "vis", "来访 (vis)"},  {23, "psy", "精神 (psy)"}, {24, "lau", "创业 (lau)"},
    {25, "hol", " 全科 (hol)"},
}};

const LanguageTypeEntry* languageTypeEntry(int type) {
    for (const LanguageTypeEntry& e : kLanguageTypes) {
        if (e.type == type) return &e;
    }
    return nullptr;
}

}  // namespace

int LanguageType::toType(const QString& code) {
    const QString lower = code.toLower();
    if (lower == QLatin1String("zh")) return Config::productLine == 1 ? 9 : 1;
    for (const LanguageTypeEntry& e : kLanguageTypes) {
        if (lower == QLatin1String(e.code)) return e.type;
    }
    return 1;
}

QString LanguageType::toCode(int type) {
    const LanguageTypeEntry* e = languageTypeEntry(type);
    return e ? QString::fromLatin1(e->code) : QStringLiteral("zh");
}

QString LanguageType::pickerText(int type) {
    const LanguageTypeEntry* e = languageTypeEntry(type);
    return e ? QString::fromUtf8(e->pickerText) : QString();
}

}  // namespace framework
