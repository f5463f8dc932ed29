#include "l10n/app_localizations_zh.h"

namespace l10n {

QString AppLocalizationsZh::login_et_phone() const { return QStringLiteral("输入手机号"); }
QString AppLocalizationsZh::login_et_pwd() const { return QStringLiteral("输入密码"); }
QString AppLocalizationsZh::signIn() const { return QStringLiteral("登录"); }
QString AppLocalizationsZh::request_verify_code() const { return QStringLiteral("获取验证码"); }

}  // namespace l10n
