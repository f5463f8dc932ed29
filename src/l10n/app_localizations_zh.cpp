#include "l10n/app_localizations_zh.h"

namespace l10n {

QString AppLocalizationsZh::login_et_phone() const { return QStringLiteral("输入手机号"); }
QString AppLocalizationsZh::login_et_pwd() const { return QStringLiteral("输入密码"); }
QString AppLocalizationsZh::signIn() const { return QStringLiteral("登录"); }
QString AppLocalizationsZh::request_verify_code() const { return QStringLiteral("获取验证码"); }

QString AppLocalizationsZh::home() const { return QStringLiteral("首页"); }
QString AppLocalizationsZh::project() const { return QStringLiteral("项目"); }
QString AppLocalizationsZh::subject() const { return QStringLiteral("被试"); }
QString AppLocalizationsZh::schedule() const { return QStringLiteral("计划"); }
QString AppLocalizationsZh::data() const { return QStringLiteral("数据"); }
QString AppLocalizationsZh::analysis() const { return QStringLiteral("分析"); }
QString AppLocalizationsZh::device() const { return QStringLiteral("设备"); }
QString AppLocalizationsZh::permission() const { return QStringLiteral("权限"); }
QString AppLocalizationsZh::nearby() const { return QStringLiteral("附近"); }
QString AppLocalizationsZh::evaluator() const { return QStringLiteral("评估"); }
QString AppLocalizationsZh::researcher() const { return QStringLiteral("研究端"); }
QString AppLocalizationsZh::research_project_name() const { return QStringLiteral("科研"); }

}  // namespace l10n
