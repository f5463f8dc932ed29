#include "widgets/markdown/markdown_component.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "framework/theme/research_theme.h"
#include "span_dump.h"
#include "support/print_to.h"

namespace {

using widgets::GptMarkdownConfig;
using widgets::GptMarkdownThemeData;
using widgets::InlineSpan;
using widgets::MarkdownComponent;

const GptMarkdownThemeData& theme() {
    static const GptMarkdownThemeData t =
        GptMarkdownThemeData::fromTheme(framework::themeTokens(framework::Brightness::Light));
    return t;
}

QList<InlineSpan> blocks(const QString& markdown) {
    return MarkdownComponent::generate(theme(), markdown, GptMarkdownConfig{theme().bodyStyle},
                                       true);
}

struct GrammarCase {
    const char* what;
    const char16_t* markdown;
    const char16_t* dump;
};

// markdown → the span list it generates with the block grammar.
const GrammarCase grammarCases[] = {
    {"plain text", u"Hello", u"\"Hello\""},
    {"any run of blank lines is one", u"a\n\n\n\nb", u"\"a\" \"\\n\\n\" \"b\""},
    {"an open fence takes the rest", u"text\n```py\nprint(1)",
     u"\"text\\n\" code<py,open>\"print(1)\""},
    {"a closed mermaid fence", u"```mermaid\ngraph TD\n```",
     u"code<mermaid,closed>\"graph TD\\n\""},
    {"backticks inside code stay", u"```js\nlet s = '```';\n```",
     u"code<js,closed>\"let s = '```';\\n\""},
    {"fence without a language", u"```\nx\n```", u"code<,closed>\"x\\n\""},
    {"two spaces inset 8", u"  - a", u"@8 ul{\"a\"}"},
    {"three spaces inset 12", u"   - a", u"@12 ul{\"a\"}"},
    {"five spaces inset 16", u"     - a", u"@16 ul{\"a\"}"},
    {"one space insets nothing", u" - a", u"ul{\"a\"}"},
    {"hash without space", u"#NoSpace", u"\"#NoSpace\""},
    {"seven hashes", u"####### seven", u"\"####### seven\""},
    {"first-level heading has a rule", u"# Title", u"h1{\"Title\" \"\\n \" hr}"},
    {"heading with bold", u"## **B** h", u"h2{b{b\"B\"} \" h\"}"},
    {"three hyphens are a rule", u"---", u"hr"},
    {"a word then a rule", u"word ---", u"\"word \" hr"},
    {"a rule mark then text", u"⸻text", u"hr \"text\""},
    {"ticked box", u"[x] done", u"check<x>{\"done\"}"},
    {"empty box", u"[ ] todo", u"check< >{\"todo\"}"},
    {"capital X stays text", u"[X] done", u"\"[X] done\""},
    {"no space before the label", u"[x]done", u"\"[x]done\""},
    {"radio row", u"(x) yes", u"radio<x>{\"yes\"}"},
    {"quote, lone marker, quote", u"> a\n>\n> b", u"quote{i\"a\"} \"\\n>\\n\" quote{i\"b\"}"},
    {"ordered item ten", u"10. ten", u"ol<10.>{\"ten\"}"},
    {"number and parenthesis", u"1) one", u"\"1) one\""},
    {"list item with inline markup", u"- **bold** [a](http://x)",
     u"ul{b{b\"bold\"} \" \" {link<http://x>{u\"a\"}}}"},
    {"list item with a ticked box", u"- [x] done", u"ul{check<x>{\"done\"}}"},
    {"bold and italic", u"***both***", u"b{bi{bi\"both\"}}"},
    {"pair inside a word", u"a**b", u"\"a**b\""},
    {"bold cannot end with a space", u"**a **", u"i{i\"*a *\"}"},
    {"bold crosses a line break", u"**a\nb**", u"b{b\"a\\nb\"}"},
    {"strike does not cross a line break", u"a ~~b\nc~~ d", u"\"a ~~b\\nc~~ d\""},
    {"strike", u"a ~~b~~ c", u"\"a \" s{s\"b\"} \" c\""},
    {"inline code does not cross a line break", u"x `a\nb` y", u"\"x `a\\nb` y\""},
    {"inline code and doubled backticks", u"a `code` b ``no``", u"\"a \" bk\"code\" \" b ``no``\""},
    {"open underline runs to the line end", u"<u>under", u"u{u\"under\"}"},
    {"inline formula; dollars are text", u"\\(x^2\\) and $y$", u"itex\"x^2\" \" and $y$\""},
    {"display formula", u"\\[a+b\\]", u"tex\"a+b\""},
    {"indented display formula", u"  \\[x\\]", u"@8 tex\"x\""},
    {"citation alone", u"[1] alone", u"[1] \" alone\""},
    {"citation with an address is a link", u"[1](http://x)", u"{link<http://x>{u\"1\"}}"},
    {"citation, line break, link", u"See [1] for details\nand [the doc](http://x) end",
     u"\"See \" [1] \" for details\\nand \" {link<http://x>{u\"the doc\"}} \" end\""},
    {"citation before a link on one line", u"See [1] and [the doc](http://x) end",
     u"\"See \" {[1] \" and \" {link<http://x>{u\"the doc\"}}} \" end\""},
    {"no well-formed link inside the match", u"[a]](x) **b**", u"{\"[a]](x)\"} \" \" b{b\"b\"}"},
    {"balanced parentheses in the address", u"[w](http://x/a_(b)) tail",
     u"{link<http://x/a_(b)>{u\"w\"}} \" tail\""},
    {"empty address shows nothing", u"[a]() b", u"\"\" \" b\""},
    {"two links on one line", u"[a](u1) and [b](u2)",
     u"{link<u1>{u\"a\"} \" and \" {link<u2>{u\"b\"}}}"},
    {"image with width and height", u"![300x200](http://i/p.png)",
     u"{img<http://i/p.png 300x200>}"},
    {"image with a height only", u"![x150](u)", u"{img<u ?x150>}"},
    {"image with a width only", u"![300](u)", u"{img<u 300x?>}"},
    {"image with a word", u"![word](u)", u"{img<u ?x?>}"},
    {"table with alignments", u"| a | b |\n|:-|-:|\n| 1 | 2 |",
     u"table<LR>[ a , b |:-,-:| 1 , 2 ]"},
    {"two-line table", u"|a|b|\n|c|d|", u"table<LL>[a,b|c,d]"},
    {"a line without a pipe ends the table", u"|a|\n|-|\nafter", u"table<L>[a|-] \"\\nafter\""},
    {"tip callout with a title", u"> [!TIP] Title\n> More", u"callout<TIP>{\"Title\\nMore\"}"},
    {"lower-case kind is a quote", u"> [!tip] x", u"quote{i\"[!tip] x\"}"},
    {"unknown kind is a quote", u"> [!CAUTION] x", u"quote{i\"[!CAUTION] x\"}"},
    {"warning alone", u"> [!WARNING]", u"callout<WARNING>{}"},
    {"indented note callout", u"  > [!NOTE] n", u"callout<NOTE>{\"n\"}"},
    {"ideographic space before the closing pair: no bold", u"**a\u3000**", u"i{i\"*a\u3000*\"}"},
    {"next line is no white space to bold", u"**a\u0085**", u"b{b\"a\u0085\"}"},
    {"full-width digit is no badge", u"[１]", u"\"[１]\""},
    {"line separator is an ordinary character", u"~~a\u2028b~~", u"s{s\"a\u2028b\"}"},
    {"a surrogate pair is one character", u"`😀`", u"bk\"😀\""},
    {"a lone surrogate leaves a link and its title unread", u"[**a\xD800**](u)",
     u"\"[**a\xD800**](u)\""},
    {"nested quotes", u"> > deep", u"quote{quote{i\"deep\"}}"},
    {"a display formula after words and spaces", u"a b  \\[x\\] c", u"\"a b\" @8 tex\"x\" \" c\""},
    {"blocks after a long line of words", u"words - and words\n\n- row\n  \\[y\\]\nz ---",
     u"\"words - and words\" \"\\n\\n\" ul{\"row\"} \"\\n\" @8 tex\"y\" \"\\nz \" hr"},
};

void PrintTo(const GrammarCase& c, std::ostream* os) { *os << c.what; }

class GrammarTest : public testing::TestWithParam<GrammarCase> {};

TEST_P(GrammarTest, GeneratesTheSpansOfTheDialect) {
    const GrammarCase& c = GetParam();
    EXPECT_EQ(dumpSpans(blocks(QString::fromUtf16(c.markdown))), QString::fromUtf16(c.dump))
        << c.what;
}

// Each case is named after its description, so ctest lists the same names in every run.
INSTANTIATE_TEST_SUITE_P(MarkdownComponentTest, GrammarTest, testing::ValuesIn(grammarCases),
                         [](const testing::TestParamInfo<GrammarCase>& info) {
                             std::string name = std::to_string(info.index) + "_";
                             for (const char* p = info.param.what; *p; ++p) {
                                 const auto c = static_cast<unsigned char>(*p);
                                 name += std::isalnum(c) ? char(c) : '_';
                             }
                             return name;
                         });

// Inputs full of brackets and asterisks on which the patterns backtrack a lot (or the engine
// gives up): they come back as the text they are.
TEST(MarkdownComponentTest, PathologicalInputsComeBackAsText) {
    const struct {
        const char* what;
        QString markdown;
    } cases[] = {
        {"open brackets", QString(57000, u'[')},
        {"brackets and parentheses apart", QStringLiteral("[a] (b) ").repeated(7125)},
        {"empty links never closed", QStringLiteral("[](").repeated(19000)},
        {"single asterisks after spaces", QStringLiteral(" *a").repeated(19000)},
        {"bold never closed", QStringLiteral("**") + QStringLiteral("a ").repeated(28500)},
    };
    for (const auto& c : cases) {
        const QList<InlineSpan> spans = blocks(c.markdown);
        ASSERT_EQ(spans.size(), 1) << c.what;
        EXPECT_EQ(spans[0].kind, InlineSpan::Kind::Text) << c.what;
        EXPECT_EQ(spans[0].text, c.markdown) << c.what;
    }
}

// The run whose text is `text`, depth first, or null.
const InlineSpan* runOf(const QList<InlineSpan>& spans, QStringView text) {
    for (const InlineSpan& s : spans) {
        if (s.kind == InlineSpan::Kind::Text && s.text == text) return &s;
        if (const InlineSpan* found = runOf(s.children, text)) return found;
    }
    return nullptr;
}

// A style derived once in a generation serves every run derived the same way from the same style,
// and only those: the same mark in a heading, a quote or the body gives each its own.
TEST(MarkdownComponentTest, EachRunKeepsTheStyleOfItsLevel) {
    using framework::TextStyle;
    const auto bold = [](TextStyle s) {
        s.weight = 700;
        return s;
    };
    const auto code = [](TextStyle s) {
        s.weight = 700;
        s.background = theme().inlineCodeBackgroundColor;
        return s;
    };
    const auto link = [](TextStyle s) {
        s.color = s.decorationColor = theme().linkTextColor;
        s.underline = true;
        return s;
    };
    const struct {
        const char* what;
        const char16_t* markdown;
        TextStyle x;  // the style of the run "x"
    } cases[] = {
        {"bold in a heading", u"## **x**", bold(theme().headingStyle(2))},
        {"the second bold of the body", u"**y** and **x**", bold(theme().bodyStyle)},
        {"bold in the body after a heading's", u"## **y**\n\n**x**", bold(theme().bodyStyle)},
        {"bold in a quote after the body's", u"**y**\n\n> **x**", bold(theme().quoteStyle)},
        {"code in a heading after the body's", u"`y`\n\n# `x`", code(theme().headingStyle(1))},
        {"a link in a quote after the body's", u"[y](u)\n\n> [x](u)", link(theme().quoteStyle)},
        {"bold in a link after the body's", u"**y** [**x**](u)", bold(link(theme().bodyStyle))},
    };
    for (const auto& c : cases) {
        const QList<InlineSpan> spans = blocks(QString::fromUtf16(c.markdown));
        const InlineSpan* x = runOf(spans, u"x");
        ASSERT_TRUE(x) << c.what << ": " << dumpSpans(spans).toStdString();
        EXPECT_TRUE(x->style == c.x) << c.what;
    }
}

int nesting(const QList<InlineSpan>& spans) {
    int deepest = 0;
    for (const InlineSpan& s : spans) deepest = std::max(deepest, 1 + nesting(s.children));
    return deepest;
}

QString visibleText(const QList<InlineSpan>& spans) {
    QString out;
    for (const InlineSpan& s : spans) out += s.text + visibleText(s.children);
    return out;
}

TEST(MarkdownComponentTest, DeepNestingStopsAtTheDepthLimitAsText) {
    const struct {
        const char* what;
        QString markdown;
        QString innermost;
    } cases[] = {
        {"quotes in quotes", QStringLiteral("> ").repeated(20000) + u'x', QStringLiteral("> x")},
        {"list items in list items", QStringLiteral("- ").repeated(20000) + u'x',
         QStringLiteral("- x")},
    };
    for (const auto& c : cases) {
        const QList<InlineSpan> spans = blocks(c.markdown);
        EXPECT_LE(nesting(spans), MarkdownComponent::maxDepth + 2) << c.what;
        EXPECT_GT(nesting(spans), MarkdownComponent::maxDepth / 2) << c.what;
        EXPECT_TRUE(visibleText(spans).endsWith(c.innermost)) << c.what;
    }
}

}  // namespace
