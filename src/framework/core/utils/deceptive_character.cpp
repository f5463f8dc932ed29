#include "framework/core/utils/deceptive_character.h"

namespace framework {

bool isDeceptiveCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E ||
           u == 0x200F || u == 0x061C || u == 0x2215 || u == 0x2044 || u == 0xFF0F || u == 0x29F8;
}

}  // namespace framework
