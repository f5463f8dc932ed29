#pragma once

#include <QString>

namespace framework {

// Whole-text checks of typed answers.
bool isNumber(const QString& text);
bool isEnglish(const QString& text);
bool isChinese(const QString& text);
bool isEmail(const QString& text);
bool isMobile(const QString& text);
bool isPassword(const QString& text);
bool isEnAndNum(const QString& text);

}  // namespace framework
