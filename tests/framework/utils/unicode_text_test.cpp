#include "framework/utils/unicode_text.h"

#include <gtest/gtest.h>

#include <QByteArray>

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

// On UTF-8 the trim is the same as on UTF-16, for every character of the BMP at either end and
// for characters beyond it; bytes that are not UTF-8 are kept.
TEST(UnicodeText, TrimsUtf8TextAsItsUtf16Form) {
    const auto utf8Trimmed = [](const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        return unicodeTrimmedUtf8View(utf8).toByteArray();
    };
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const QString ch{QChar(char16_t(c))};
        for (const QString& text : {ch, ch + ch, ch + u'x' + ch, u'x' + ch + u'x'}) {
            ASSERT_EQ(utf8Trimmed(text), unicodeTrimmed(text).toUtf8()) << std::hex << unsigned(c);
        }
    }
    const QString beyond = QString::fromUcs4(U"\U0001F600");
    EXPECT_EQ(utf8Trimmed(u'\t' + beyond + QChar(0x3000)), beyond.toUtf8());
    for (const QByteArray& broken :
         {QByteArray("\xE3\x80"), QByteArray("\x80 "), QByteArray(" \xC2")}) {
        EXPECT_EQ(unicodeTrimmedUtf8View(broken), broken.trimmed()) << broken.toHex().toStdString();
    }
}

}  // namespace
}  // namespace framework
