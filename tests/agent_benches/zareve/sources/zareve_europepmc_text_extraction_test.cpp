#include "agent_benches/zareve/sources/zareve_europepmc_text_extraction.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

using namespace std::string_view_literals;

// Each text is what the full-text extraction gave before it read the bytes in one pass (over
// text decoded from UTF-8 with Qt's strict decoder, then regular expressions), none where the
// decoder refused the bytes.
TEST(EuropePmcTextExtraction, GivesTheTextOfTagsEntitiesSpacesAndUtf8AsBefore) {
    const struct {
        std::string_view xml;
        std::optional<std::string_view> text;
    } cases[] = {
        // Empty, blank and plain.
        {""sv, ""sv},
        {"   "sv, ""sv},
        {"<a></a>"sv, ""sv},
        {"<article><p>A &amp; B</p>\n\n<p>C</p></article>"sv, "A & B C"sv},
        // Tags: the first ">" after a "<" with something between ends one; CDATA, comments and
        // declarations are tags like any other.
        {"<a><b>x</b></a>"sv, "x"sv},
        {"<a<b>c>"sv, "c>"sv},
        {"a<>b"sv, "a<>b"sv},
        {"<>"sv, "<>"sv},
        {"a < b"sv, "a < b"sv},
        {"a <b"sv, "a <b"sv},
        {"x<y"sv, "x<y"sv},
        {"a > b"sv, "a > b"sv},
        {">>"sv, ">>"sv},
        {"<a>>"sv, ">"sv},
        {"a<<>b"sv, "a b"sv},
        {"<<<>"sv, ""sv},
        {"< >x"sv, "x"sv},
        {"a<p\nclass='x'\n>b"sv, "a b"sv},
        {"a<\n>b"sv, "a b"sv},
        {"<![CDATA[x < y]]>z"sv, "z"sv},
        {"<![CDATA[a>b]]>"sv, "b]]>"sv},
        {"<!-- a > b -->c"sv, "b -->c"sv},
        {"<?xml version=\"1.0\"?><a>x</a>"sv, "x"sv},
        // Entities: five, by name, decoded once.
        {"&amp;&lt;&gt;&quot;&apos;"sv, "&<>\"'"sv},
        {"&amp;amp;"sv, "&amp;"sv},
        {"<p>&amp;lt;b&amp;gt; is markup</p>"sv, "&lt;b&gt; is markup"sv},
        {"&lt;p&gt;x&lt;/p&gt;"sv, "<p>x</p>"sv},
        {"&AMP; &Lt; &#38; &#x26; &nbsp; &unknown; &amp &; &"sv,
         "&AMP; &Lt; &#38; &#x26; &nbsp; &unknown; &amp &; &"sv},
        {"&&lt;"sv, "&<"sv},
        {"&am<b>p; &lt<x>;"sv, "&am p; &lt ;"sv},
        {"x &lt;"sv, "x <"sv},
        {"&amp;&amp;&amp;"sv, "&&&"sv},
        {"&quot;&quot"sv, "\"&quot"sv},
        {"&lt;x&gt; &quot;q&quot; &apos;s&apos; &unknown;"sv, "<x> \"q\" 's' &unknown;"sv},
        // White space: ASCII runs become one space; other control characters stay.
        {"\t\n\r\v\f a \t b  "sv, "a b"sv},
        {"a\v\fb"sv, "a b"sv},
        {"a\x1c\x1d\x1e\x1f"
         "b"sv,
         "a\x1c\x1d\x1e\x1f"
         "b"sv},
        {"\x1cx\x1f"sv, "\x1cx\x1f"sv},
        {"a\x00"
         "b"sv,
         "a\x00"
         "b"sv},
        {"\x00"sv, "\x00"sv},
        {"a  <b>  </b>  c"sv, "a c"sv},
        // UTF-8 text, and Unicode white space, which only the trimming at both ends removes.
        {"<p>血压 µ \U0001f600</p>"sv, "血压 µ \U0001f600"sv},
        {"\u00a0a\u00a0"sv, "a"sv},
        {"a\u00a0\u00a0b"sv, "a\u00a0\u00a0b"sv},
        {"a \u00a0 b"sv, "a \u00a0 b"sv},
        {"a\u0085 b\u0085"sv, "a\u0085 b"sv},
        {"\u3000x\u3000"sv, "x"sv},
        {"\u2028x\u2029"sv, "x"sv},
        {"\u1680x\u180e\u200b"sv, "x\u180e\u200b"sv},
        {"\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200ax\u202f\u205f"sv,
         "x"sv},
        {"<a>\u00a0</a>x<b> \u00a0 </b>"sv, "x"sv},
        {"x \u00a0 \u3000 "sv, "x"sv},
        // One leading byte-order mark goes.
        {"\ufeffx"sv, "x"sv},
        {"\ufeff<a>x</a>"sv, "x"sv},
        {"\ufeff\ufeffx"sv, "\ufeffx"sv},
        {"x\ufeffy"sv, "x\ufeffy"sv},
        {" \ufeffx"sv, "\ufeffx"sv},
        {"<a title=\"血\">压</a>"sv, "压"sv},
        {"\ufffe\uffff\ufdd0x"sv, "\ufffe\uffff\ufdd0x"sv},
        {"\U0010ffff"sv, "\U0010ffff"sv},
        // Bytes that are not strict UTF-8, in a tag too.
        {"\xc3"sv, std::nullopt},
        {"a\xc3"sv, std::nullopt},
        {"\xc0\xaf"sv, std::nullopt},
        {"\xe0\x80\xaf"sv, std::nullopt},
        {"\xed\xa0\x80"sv, std::nullopt},
        {"\xed\xbf\xbf"sv, std::nullopt},
        {"\xf4\x90\x80\x80"sv, std::nullopt},
        {"\xf5\x80\x80\x80"sv, std::nullopt},
        {"\xf8\x88\x80\x80\x80"sv, std::nullopt},
        {"\xff"sv, std::nullopt},
        {"\x80"sv, std::nullopt},
        {"<a \xff>x"sv, std::nullopt},
        {"<a \xc3>x"sv, std::nullopt},
        {"x\xe2\x82"sv, std::nullopt},
        {"\xe2\x82<a>"sv, std::nullopt},
        {"\xef\xbb"sv, std::nullopt},
        {"\ufeff"sv, ""sv},
        // A byte-order mark alone, and one inside the text.
        {"<a>\ufeff</a>"sv, "\ufeff"sv},
        {"x\u00a0 "sv, "x"sv},
        // Mixed.
        {"a\u00a0<b>"sv, "a"sv},
        {"\u00a0"sv, ""sv},
        {"\u00a0 \u00a0x"sv, "x"sv},
        {"\ufeff \ufeffx"sv, "\ufeffx"sv},
        {"<a href=\"&amp;\">x</a>"sv, "x"sv},
        {"<p>a</p><p>b</p>"sv, "a b"sv},
        {"m<sup>2</sup> more"sv, "m 2 more"sv},
        {"&lt;&lt;"sv, "<<"sv},
        {"&apos;s"sv, "'s"sv},
        {"a&#10;b"sv, "a&#10;b"sv},
        {"\r\n\r\n"sv, ""sv},
        {"<a>\n</a>\t<b/>"sv, ""sv},
        {"<a title=\"x>y\">z</a>"sv, "y\">z"sv},
        {"<a\x00>b"sv, "b"sv},
        {"<<a>b>"sv, "b>"sv},
        {"a</\np>b"sv, "a b"sv},
        {"<\t>"sv, ""sv},
    };
    for (const auto& c : cases) {
        const QByteArray xml(c.xml.data(), qsizetype(c.xml.size()));
        SCOPED_TRACE(xml.toHex().toStdString());
        const std::optional<QByteArray> text = agent_benches::europePmcExtractText(xml);
        ASSERT_EQ(text.has_value(), c.text.has_value());
        if (c.text) {
            EXPECT_EQ(*text, QByteArray(c.text->data(), qsizetype(c.text->size())));
        }
    }
}

}  // namespace
