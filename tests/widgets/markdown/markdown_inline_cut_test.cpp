#include "widgets/markdown/markdown_inline_cut.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "markdown_test_theme.h"
#include "span_dump.h"
#include "support/print_to.h"
#include "widgets/markdown/markdown_component.h"
#include "widgets/markdown/markdown_document.h"

namespace {

using widgets::GptMarkdownConfig;
using widgets::InlineSpan;
using widgets::MarkdownComponent;
using widgets::MarkdownDocument;

// Paragraphs in which a late character changes how an earlier stretch reads: a close that
// pairs with an earlier opener, a greedy link or image that a later ")" extends, a close at the
// end that the next character stops closing, a mark split by a chunk boundary.
const QStringList lateReadings{
    QStringLiteral("**a* b** c"),
    QStringLiteral("a *b* c *d e* f"),
    QStringLiteral("**a**** b **c** d"),
    QStringLiteral("x **a\nb** and **c"),
    QStringLiteral("~~a~~* b ~~c~~ d"),
    QStringLiteral("~a~~b~~ ~~c ~~ d~~"),
    QStringLiteral("`a`` b` c `d` e"),
    QStringLiteral("`a\nb` c `d"),
    QStringLiteral("see [a](b) c](d) e [f](g)"),
    QStringLiteral("[a](x)y) z [b](c d) e"),
    QStringLiteral("[a](b) x\n[c](d) e](f) g"),
    QStringLiteral("![i](u)v) w ![a\nb](c) d"),
    QStringLiteral("![i] (u) ![j](k l) m"),
    QStringLiteral("\\(a + b\\) and \\(c) d\\) e"),
    QStringLiteral("x  \\[d\n\\] and  \\[y \\] z"),
    QStringLiteral("【3†source】[12] and 【4 more [5] x"),
    QStringLiteral("[1] and [23 x [45] y"),
    QStringLiteral("<u>under</u> and <u>more\nnext <u>last"),
    QStringLiteral("a <u>b</u c</u> d"),
    QStringLiteral("| a | b |\n| 1 | 2 |\n| 3 | 4 | x"),
    QStringLiteral("x\n  | a |\n| 1 |"),
    QStringLiteral("a **\U0001F600** b *\U0001F600 c*"),
    QStringLiteral("**[a](b)** c *[d](e) f*"),
    QStringLiteral("a [**b](c)** d"),
};

QList<InlineSpan> wholeParse(const QString& text) {
    return MarkdownComponent::generate(lightMarkdownTheme(), MarkdownDocument::normalized(text),
                                       GptMarkdownConfig{lightMarkdownTheme().bodyStyle}, true);
}

MarkdownDocument newDocument() {
    return MarkdownDocument(lightMarkdownTheme(),
                            GptMarkdownConfig{lightMarkdownTheme().bodyStyle});
}

// Each paragraph at the top, in a list row and in a quote, streamed one character at a time and
// cut once at every position, gives the spans of one whole parse after every step.
TEST(MarkdownInlineCutTest, AGrowingParagraphReadsAsTheWholeTextWhereALateCharacterChangesIt) {
    for (const QString& paragraph : lateReadings) {
        for (const QString& lead : {QString(), QStringLiteral("- "), QStringLiteral("> ")}) {
            const QString text = QStringLiteral("intro\n\n") + lead + paragraph;
            MarkdownDocument streamed = newDocument();
            for (qsizetype at = 0; at < text.size(); ++at) {
                streamed.append(QStringView(text).sliced(at, 1));
                // A text that ends inside a surrogate pair fails every search of the whole
                // parse, so it is only compared once the pair is complete.
                if (text[at].isHighSurrogate()) continue;
                const QList<InlineSpan> whole = wholeParse(text.first(at + 1));
                ASSERT_EQ(streamed.spans(), whole)
                    << "after " << (at + 1) << " characters of " << text.toStdString() << "\n"
                    << dumpSpans(streamed.spans()).toStdString() << "\n"
                    << dumpSpans(whole).toStdString();
            }
            const QList<InlineSpan> whole = wholeParse(text);
            for (qsizetype cut = 1; cut < text.size(); ++cut) {
                MarkdownDocument twice = newDocument();
                twice.append(QStringView(text).first(cut));
                twice.append(QStringView(text).sliced(cut));
                ASSERT_EQ(twice.spans(), whole)
                    << "cut at " << cut << " of " << text.toStdString() << "\n"
                    << dumpSpans(twice.spans()).toStdString() << "\n"
                    << dumpSpans(whole).toStdString();
            }
        }
    }
}

// Prose appended after closed constructs keeps them; a character that could close an open one
// goes back to it.
TEST(MarkdownInlineCutTest, KeepsWhatTheAppendedCharactersCannotClose) {
    const struct {
        const char16_t* text;
        const char16_t* added;
        qsizetype cut;
    } cases[] = {
        {u"a **b** c [d](e) f", u" more words", 16},
        {u"a **b", u" more words", 3},
        {u"a **b", u" more* words", 2},
        {u"a `b` c ~~d", u" e ~", 8},
        {u"see [a](b) and", u" then", 12},
        {u"see [a](b) and", u" x)", 4},
        {u"x \\(a", u" b]", 3},
        {u"x \\(a", u" b\\)", 2},
        {u"x [12", u"3]", 2},
        {u"x <u>a", u"b", 2},
        {u"x\n| a |", u" b |", 2},
        {u"a\nb", u"c", 1},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(widgets::inlineReadingCut(text, QString::fromUtf16(c.added)), c.cut)
            << text.toStdString();
    }
}

}  // namespace
