#include "l10n/app_localizations.h"

#include <gtest/gtest.h>

#include <map>

#include "l10n/app_localizations_zh.h"
#include "support/print_to.h"

namespace {

using l10n::AppLocalizations;
using l10n::AppStringKey;

QString s(const char* utf8) { return QString::fromUtf8(utf8); }

// What every key reads in a table, looked up through its getter.
std::map<AppStringKey, QString> readAll(const AppLocalizations& t) {
    return {
        {AppStringKey::permission, t.permission()},
        {AppStringKey::confirm, t.confirm()},
        {AppStringKey::signIn, t.signIn()},
        {AppStringKey::login_et_phone, t.login_et_phone()},
        {AppStringKey::login_et_pwd, t.login_et_pwd()},
        {AppStringKey::login_et_invite_code, t.login_et_invite_code()},
        {AppStringKey::request_verify_code, t.request_verify_code()},
        {AppStringKey::home, t.home()},
        {AppStringKey::project, t.project()},
        {AppStringKey::research_project_name, t.research_project_name()},
        {AppStringKey::researcher, t.researcher()},
        {AppStringKey::examiner, t.examiner()},
        {AppStringKey::subject, t.subject()},
        {AppStringKey::evaluator, t.evaluator()},
        {AppStringKey::schedule, t.schedule()},
        {AppStringKey::data, t.data()},
        {AppStringKey::datasets, t.datasets()},
        {AppStringKey::analysis, t.analysis()},
        {AppStringKey::device, t.device()},
        {AppStringKey::nearby, t.nearby()},
        {AppStringKey::message, t.message()},
    };
}

const std::map<AppStringKey, QString> kEnglish = {
    {AppStringKey::permission, s("Permission")},
    {AppStringKey::confirm, s("Confirm")},
    {AppStringKey::signIn, s("SignIn")},
    {AppStringKey::login_et_phone, s("Enter phone number")},
    {AppStringKey::login_et_pwd, s("Enter password")},
    {AppStringKey::login_et_invite_code, s("Enter invite code")},
    {AppStringKey::request_verify_code, s("get code")},
    {AppStringKey::home, s("Home")},
    {AppStringKey::project, s("Project")},
    {AppStringKey::research_project_name, s("Screening Project")},
    {AppStringKey::researcher, s("Researcher")},
    {AppStringKey::examiner, s("Examiner")},
    {AppStringKey::subject, s("Subject")},
    {AppStringKey::evaluator, s("Evaluator")},
    {AppStringKey::schedule, s("Schedule")},
    {AppStringKey::data, s("Data")},
    {AppStringKey::datasets, s("Datasets")},
    {AppStringKey::analysis, s("Analysis")},
    {AppStringKey::device, s("Device")},
    {AppStringKey::nearby, s("Nearby")},
    {AppStringKey::message, s("Message")},
};

const std::map<AppStringKey, QString> kChinese = {
    {AppStringKey::permission, s("权限")},
    {AppStringKey::confirm, s("确认")},
    {AppStringKey::signIn, s("登录")},
    {AppStringKey::login_et_phone, s("输入手机号")},
    {AppStringKey::login_et_pwd, s("输入密码")},
    {AppStringKey::login_et_invite_code, s("输入邀请码")},
    {AppStringKey::request_verify_code, s("获取验证码")},
    {AppStringKey::home, s("首页")},
    {AppStringKey::project, s("项目")},
    {AppStringKey::research_project_name, s("科研")},
    {AppStringKey::researcher, s("科研")},
    {AppStringKey::examiner, s("主试")},
    {AppStringKey::subject, s("被试")},
    {AppStringKey::evaluator, s("评估")},
    {AppStringKey::schedule, s("计划")},
    {AppStringKey::data, s("数据")},
    {AppStringKey::datasets, s("数据集")},
    {AppStringKey::analysis, s("分析")},
    {AppStringKey::device, s("设备")},
    {AppStringKey::nearby, s("附近")},
    {AppStringKey::message, s("消息")},
};

// The variant columns: project, subject, examiner, researcher, research_project_name, home; an
// empty text keeps the Chinese one.
struct VariantRow {
    const char* code;
    const char* words[6];
};
constexpr VariantRow kVariants[] = {
    {"AQL", {"", "来访", "测验员", "测验", "筛查", ""}},
    {"CAR", {"分组", "来访", "测验员", "测验", "筛查", ""}},
    {"CST", {"分组", "来访", "测验员", "测验", "筛查", ""}},
    {"DEV", {"", "", "", "", "", ""}},
    {"GAS", {"科室", "", "", "", "", ""}},
    {"HOL", {"科室", "", "", "", "", ""}},
    {"INP", {"科室", "", "", "", "", ""}},
    {"LAU", {"社区", "来访", "筛查员", "筛查", "筛查", ""}},
    {"LAW", {"", "", "测验员", "测验", "筛查", ""}},
    {"NEU", {"科室", "", "", "", "", ""}},
    {"ONC", {"科室", "", "", "", "", ""}},
    {"OUT", {"科室", "", "", "", "", ""}},
    {"PSY", {"科室", "", "", "", "", ""}},
    {"QIZ", {"社区", "来访", "测验员", "测验", "测验", "看板"}},
    {"RES", {"", "", "", "", "", ""}},
    {"RHE", {"科室", "", "", "", "", ""}},
    {"SAL", {"社区", "来访", "筛查员", "筛查", "筛查", ""}},
    {"SCA", {"科室", "来访", "筛查员", "筛查", "筛查", ""}},
    {"SOL", {"班级", "来访", "筛查员", "筛查", "筛查", ""}},
    {"VIS", {"", "", "", "", "", ""}},
};
constexpr AppStringKey kVariantKeys[6] = {
    AppStringKey::project,
    AppStringKey::subject,
    AppStringKey::examiner,
    AppStringKey::researcher,
    AppStringKey::research_project_name,
    AppStringKey::home,
};

TEST(AppLocalizationsTest, EveryLanguageReadsItsTextsForEveryKey) {
    for (const char* code : {"bn", "de", "en", "es", "fr", "hi", "ja"}) {
        SCOPED_TRACE(code);
        const auto table = l10n::lookupAppLocalizations(s(code), s("US"));
        EXPECT_EQ(table->localeName(), s(code));
        EXPECT_EQ(readAll(*table), kEnglish);
    }
    const auto zh = l10n::lookupAppLocalizations(s("zh"));
    EXPECT_EQ(readAll(*zh), kChinese);
}

TEST(AppLocalizationsTest, EachChineseEditionReplacesOnlyItsOwnWords) {
    for (const VariantRow& v : kVariants) {
        SCOPED_TRACE(v.code);
        const auto table = l10n::lookupAppLocalizations(s("zh"), s(v.code));
        EXPECT_EQ(table->localeName(), s("zh_") + s(v.code));
        EXPECT_NE(dynamic_cast<const l10n::AppLocalizationsZh*>(table.get()), nullptr);
        std::map<AppStringKey, QString> expected = kChinese;
        for (int i = 0; i < 6; ++i) {
            if (*v.words[i]) expected[kVariantKeys[i]] = s(v.words[i]);
        }
        EXPECT_EQ(readAll(*table), expected);
    }
}

TEST(AppLocalizationsTest, OnlyAnExactUpperCaseCodeSelectsAVariant) {
    for (const char* country : {"qiz", "ZH", "", "Qiz", "CN"}) {
        SCOPED_TRACE(country);
        const auto table = l10n::lookupAppLocalizations(s("zh"), s(country));
        EXPECT_EQ(table->localeName(), s("zh"));
        EXPECT_EQ(table->home(), s("首页"));
    }
    EXPECT_EQ(l10n::lookupAppLocalizations(s("en"), s("QIZ"))->home(), s("Home"))
        << "a variant code outside Chinese has no meaning";
}

TEST(AppLocalizationsTest, AnUnsupportedLanguageFailsWithTheGeneratorMessage) {
    EXPECT_FALSE(l10n::isSupportedLanguage(s("ko")));
    EXPECT_TRUE(l10n::isSupportedLanguage(s("ja")));
    try {
        l10n::lookupAppLocalizations(s("ko"), s("KR"));
        FAIL() << "ko has no table";
    } catch (const l10n::UnsupportedLocaleError& e) {
        const QString text = QString::fromUtf8(e.what());
        EXPECT_TRUE(text.startsWith(
            s("AppLocalizations.delegate failed to load unsupported locale \"ko_KR\"")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(s("localizations generation tool")));
    }
}

}  // namespace
