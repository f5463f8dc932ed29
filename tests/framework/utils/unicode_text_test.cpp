#include "framework/utils/unicode_text.h"

#include <gtest/gtest.h>

namespace framework {
namespace {

TEST(UnicodeText, TrimsAndCollapsesTheByteOrderMarkAsWhiteSpace) {
    const QString bom(QChar(0xFEFF));
    const QString padded = bom + QStringLiteral(" \u3000标题\t") + bom;
    EXPECT_NE(padded.trimmed(), QStringLiteral("标题"));  // what Qt alone leaves
    EXPECT_EQ(unicodeTrimmed(padded), QStringLiteral("标题"));
    EXPECT_TRUE(isUnicodeBlank(bom + QStringLiteral(" \u00A0")));
    EXPECT_TRUE(isUnicodeBlank(QString()));
    EXPECT_FALSE(isUnicodeBlank(bom + QStringLiteral("x")));
    EXPECT_EQ(unicodeSpacesCollapsed(QStringLiteral("a") + bom + QStringLiteral(" \n b")),
              QStringLiteral("a b"));
}

}  // namespace
}  // namespace framework
