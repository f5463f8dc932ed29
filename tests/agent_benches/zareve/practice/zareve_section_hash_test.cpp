// The section hash of a text and of its UTF-8: CR LF and then every other CR read as LF.
#include <gtest/gtest.h>

#include "agent_benches/zareve/practice/zareve_fixture.h"
#include "agent_benches/zareve/practice/zareve_values.h"

namespace velmora {
namespace {

TEST(ZareveSectionHashTest, TextAndItsUtf8HashAlikeWithLineEndsNormalised) {
    // The text, and the bytes its hash covers.
    const QList<std::pair<QString, QByteArray>> cases = {
        {"Intro text", "Intro text"},
        {"", ""},
        {"a\r\nb", "a\nb"},
        {"a\rb\r", "a\nb\n"},
        {"a\r\r\nb\n\r", "a\n\nb\n\n"},
        {QString::fromUtf8("药物\r\n剂量 😀\r"), "药物\n剂量 😀\n"},
    };
    for (const auto& [text, hashed] : cases) {
        const QString expected = QString::fromLatin1(velmora_testing::zareveHashOf(hashed));
        EXPECT_EQ(zareveSectionHash(text), expected) << text.toStdString();
        EXPECT_EQ(zareveSectionHashOfUtf8(text.toUtf8()), expected) << text.toStdString();
    }
}

}  // namespace
}  // namespace velmora
