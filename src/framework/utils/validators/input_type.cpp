#include "framework/utils/validators/input_type.h"

#include "framework/config/application.h"
#include "framework/utils/validators/validators.h"

namespace framework {

namespace {

struct InputKindCheck {
    int kind;
    bool (*accepts)(const QString&);
    const char* message;
};

constexpr InputKindCheck kInputKindChecks[] = {
    {2, isNumber, "请输入数字"},         {3, isEnglish, "请输入英文"},
    {4, isChinese, "请输入中文"},        {5, isEmail, "请输入正确的邮箱"},
    {6, isMobile, "请输入正确的手机号"}, {7, isPassword, "请输入正确的密码"},
    {8, isEnAndNum, "请输入英文/数字"},
};

}  // namespace

bool InputType::validate(const QString& text, int kind) {
    if (text.isEmpty()) {
        Application::toast(QStringLiteral("请输入内容"));
        return false;
    }
    for (const InputKindCheck& check : kInputKindChecks) {
        if (check.kind != kind) continue;
        if (check.accepts(text)) return true;
        Application::toast(QString::fromUtf8(check.message));
        return false;
    }
    return true;
}

}  // namespace framework
