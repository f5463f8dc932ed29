#include "l10n/app_strings.h"

#include <QHash>
#include <array>
#include <initializer_list>
#include <utility>

#include "l10n/app_localizations.h"

namespace l10n {

namespace {

using Row = std::array<QString, kAppStringKeyCount>;
using Key = AppStringKey;

struct KeyTexts {
    Key key;
    const char* en;
    const char* zh;
};

// Every key with its English and Chinese text; the six other languages carry the English ones.
constexpr KeyTexts kKeyTexts[] = {
    {Key::permission, "Permission", "权限"},
    {Key::confirm, "Confirm", "确认"},
    {Key::signIn, "SignIn", "登录"},
    {Key::login_et_phone, "Enter phone number", "输入手机号"},
    {Key::login_et_pwd, "Enter password", "输入密码"},
    {Key::login_et_invite_code, "Enter invite code", "输入邀请码"},
    {Key::request_verify_code, "get code", "获取验证码"},
    {Key::home, "Home", "首页"},
    {Key::project, "Project", "项目"},
    {Key::research_project_name, "Screening Project", "科研"},
    {Key::researcher, "Researcher", "科研"},
    {Key::examiner, "Examiner", "主试"},
    {Key::subject, "Subject", "被试"},
    {Key::evaluator, "Evaluator", "评估"},
    {Key::schedule, "Schedule", "计划"},
    {Key::data, "Data", "数据"},
    {Key::datasets, "Datasets", "数据集"},
    {Key::analysis, "Analysis", "分析"},
    {Key::device, "Device", "设备"},
    {Key::nearby, "Nearby", "附近"},
    {Key::message, "Message", "消息"},
};
static_assert(std::size(kKeyTexts) == kAppStringKeyCount);

struct Override {
    Key key;
    const char* zh;
};

struct Variant {
    const char* code;
    std::initializer_list<Override> overrides;
};

// The Chinese edition variants, each with the words it replaces.
const Variant kVariants[] = {
    {"AQL",
     {{Key::subject, "来访"},
      {Key::examiner, "测验员"},
      {Key::researcher, "测验"},
      {Key::research_project_name, "筛查"}}},
    {"CAR",
     {{Key::project, "分组"},
      {Key::subject, "来访"},
      {Key::examiner, "测验员"},
      {Key::researcher, "测验"},
      {Key::research_project_name, "筛查"}}},
    {"CST",
     {{Key::project, "分组"},
      {Key::subject, "来访"},
      {Key::examiner, "测验员"},
      {Key::researcher, "测验"},
      {Key::research_project_name, "筛查"}}},
    {"DEV", {}},
    {"GAS", {{Key::project, "科室"}}},
    {"HOL", {{Key::project, "科室"}}},
    {"INP", {{Key::project, "科室"}}},
    {"LAU",
     {{Key::project, "社区"},
      {Key::subject, "来访"},
      {Key::examiner, "筛查员"},
      {Key::researcher, "筛查"},
      {Key::research_project_name, "筛查"}}},
    {"LAW",
     {{Key::examiner, "测验员"}, {Key::researcher, "测验"}, {Key::research_project_name, "筛查"}}},
    {"NEU", {{Key::project, "科室"}}},
    {"ONC", {{Key::project, "科室"}}},
    {"OUT", {{Key::project, "科室"}}},
    {"PSY", {{Key::project, "科室"}}},
    {"QIZ",
     {{Key::project, "社区"},
      {Key::subject, "来访"},
      {Key::examiner, "测验员"},
      {Key::researcher, "测验"},
      {Key::research_project_name, "测验"},
      {Key::home, "看板"}}},
    {"RES", {}},
    {"RHE", {{Key::project, "科室"}}},
    {"SAL",
     {{Key::project, "社区"},
      {Key::subject, "来访"},
      {Key::examiner, "筛查员"},
      {Key::researcher, "筛查"},
      {Key::research_project_name, "筛查"}}},
    {"SCA",
     {{Key::project, "科室"},
      {Key::subject, "来访"},
      {Key::examiner, "筛查员"},
      {Key::researcher, "筛查"},
      {Key::research_project_name, "筛查"}}},
    {"SOL",
     {{Key::project, "班级"},
      {Key::subject, "来访"},
      {Key::examiner, "筛查员"},
      {Key::researcher, "筛查"},
      {Key::research_project_name, "筛查"}}},
    {"VIS", {}},
};

const QHash<QString, Row>& tables() {
    static const QHash<QString, Row> built = [] {
        Row en;
        Row zh;
        for (const KeyTexts& k : kKeyTexts) {
            en[static_cast<int>(k.key)] = QString::fromUtf8(k.en);
            zh[static_cast<int>(k.key)] = QString::fromUtf8(k.zh);
        }
        QHash<QString, Row> out;
        for (const char* code : {"bn", "de", "en", "es", "fr", "hi", "ja"}) {
            out.insert(QString::fromLatin1(code), en);
        }
        out.insert(QStringLiteral("zh"), zh);
        for (const Variant& v : kVariants) {
            Row row = zh;
            for (const Override& o : v.overrides)
                row[static_cast<int>(o.key)] = QString::fromUtf8(o.zh);
            out.insert(QStringLiteral("zh_") + QString::fromLatin1(v.code), std::move(row));
        }
        return out;
    }();
    return built;
}

}  // namespace

const QString* appStringRow(const QString& localeName) {
    const auto found = tables().constFind(localeName);
    return found == tables().constEnd() ? nullptr : found->data();
}

}  // namespace l10n
