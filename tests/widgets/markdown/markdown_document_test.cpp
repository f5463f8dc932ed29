#include "widgets/markdown/markdown_document.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRandomGenerator>
#include <algorithm>

#include "markdown_test_theme.h"
#include "span_dump.h"
#include "support/print_to.h"
#include "widgets/markdown/markdown_component.h"
#include "widgets/markdown/markdown_layout.h"

namespace {

using widgets::GptMarkdownConfig;
using widgets::MarkdownComponent;
using widgets::MarkdownDocument;

QList<widgets::InlineSpan> fullParse(const QString& text) {
    return MarkdownComponent::generate(lightMarkdownTheme(), MarkdownDocument::normalized(text),
                                       GptMarkdownConfig{lightMarkdownTheme().bodyStyle}, true);
}

// A model answer from random parts: paragraphs, fences opened and closed later, tables that
// grow, display TeX closed later (an indented one too), list rows and headings right before
// tables and quotes, Windows line ends and runs of blank lines.
QString generatedAnswer(quint32 seed) {
    QRandomGenerator random(seed);
    const QStringList parts{
        QStringLiteral("Some **bold\ntext** and *more* [1] with `code`.\n\n"),
        QStringLiteral("```python\nx = 1\n\ny = 2 ```inside``` \n```\n\n"),
        QStringLiteral("| a | b |\n|:-|-:|\n| 1 | 2 |\n| 3 | **4** |\n\n"),
        QStringLiteral("\\[\na + b\n\n= c\n\\]\n\n"),
        QStringLiteral("Line one\r\nline two\r\n\r\n"),
        QStringLiteral("- item\n- item [link](https://example.com/x)\n  - nested\n\n\n\n"),
        QStringLiteral("> [!TIP] Title\n> body\n\n"),
        QStringLiteral("# Heading\n\ntext \\(x^2\\) after\n\n"),
        QStringLiteral("```mermaid\ngraph TD\n  A --> B\n```\n"),
        QStringLiteral("\\[ unclosed display\n\nand then text\n\n"),
        QStringLiteral("1. one\n2. two\n---\n"),
        QStringLiteral("- item\n| t | u |\n| 1 | 2 |\n\n"),
        QStringLiteral("## Head\n> quoted\n> more\n- after \\[ open\n# next\n\n"),
        QStringLiteral("x\n\n  \\[ indented display\n\nclosed later \\]\n\n"),
        // Plain words that grow one line into three, after constructs left open on the line or
        // before it, and lines whose first characters could start a block.
        QStringLiteral("A plain paragraph, with words; that runs on: and on? It grows from one "
                       "line to three lines at the widths of the tests, so that every chunk "
                       "ends inside a word, right after a space or between two words again!\n\n"),
        QStringLiteral("<u>underlined to the end of the line and then plain words\nnext line\n\n"),
        QStringLiteral("a **bold opened and plain words after it\nb `code opened and words\n\n"),
        QStringLiteral("see \\( x + y and words\nword 1. not a list and 12 more words\n\n"),
        QStringLiteral("12345 words after digits\n1 2\n\n"),
        QStringLiteral("中文没有空格的句子一直写下去直到换行为止然后继续写更多的文字内容\n\n"),
        QStringLiteral("数据分布大致正态，均值 **4.5**，标准差 1.1；见下表。引用【来源[2]】后，"
                       "（括号）、《书名》与“引号”‘单引号’：对吗？对！\n## 标题，带标点。\n"
                       "> 引用，带标点：是的。\n- 列表，带标点！\n\n"),
        QStringLiteral("text before a formula \\(a\\) and words after it\n\n"),
        // Characters no construct names, after marks that could take them.
        QStringLiteral("sums a_1 = b^2 + {c} / 50% & x@y $z$ after [a](https://e.com/c)/d=e "
                       "<u/> \\( f_2 = g/h and <\n- row with {x_1} = y/z%\n\n"),
        QStringLiteral(
            "after a [link](https://e.com/a) words, after [2] words, after \\(f\\) words, "
            "after ![i](https://e.com/i.png) words and \\[d\\] words\n\n"),
        QStringLiteral("- row [link](https://e.com/b) words [3] words\n\\[d\\] words\n\n"),
        QStringLiteral(
            "- a row that grows with words after **bold** text\n1. an ordered row of words"
            "\n* a star row of words\n- # heading in a row\n- 5 digits first\n10. row\n\n"),
        // Headings and quotes that grow by words, after constructs plain text cannot move.
        QStringLiteral("### a heading of words after [a](https://e.com/h) and [4] words\n"
                       "> a quote of words after \\(q\\) and more words\n> a second line of "
                       "words **b** then words\n# a first heading of words\n#### \n\n"),
    };
    QString answer;
    const int count = 6 + int(random.bounded(6));
    for (int i = 0; i < count; ++i) answer += parts[random.bounded(int(parts.size()))];
    if (random.bounded(2)) answer += QStringLiteral("\\]\nclosing the display at the end\n\n");
    if (random.bounded(2)) answer += QStringLiteral("```\nan open fence at the end\n\nstill code");
    return answer;
}

// Chunk sizes from 1 to `largest`, random per chunk.
QList<QString> chunksUpTo(const QString& answer, qsizetype largest, quint32 seed) {
    QRandomGenerator random(seed);
    QList<QString> chunks;
    for (qsizetype at = 0; at < answer.size();) {
        const qsizetype size =
            std::min<qsizetype>(1 + random.bounded(int(largest)), answer.size() - at);
        chunks << answer.sliced(at, size);
        at += size;
    }
    return chunks;
}

TEST(MarkdownDocumentTest, EveryChunkingGivesTheSpansOfOneFullParse) {
    int segmented = 0;
    for (quint32 seed = 1; seed <= 40; ++seed) {
        const QString answer = generatedAnswer(seed);
        MarkdownDocument document(lightMarkdownTheme(),
                                  GptMarkdownConfig{lightMarkdownTheme().bodyStyle});
        QString sofar;
        for (const QString& chunk : chunksUpTo(answer, 12, seed * 7)) {
            sofar += chunk;
            // Both ways of growing: the whole text, or the chunk alone.
            if (seed % 2)
                document.setText(sofar);
            else
                document.append(chunk);
            const QList<widgets::InlineSpan> whole = fullParse(sofar);
            const QList<widgets::InlineSpan> streamed = document.spans();
            ASSERT_TRUE(std::equal(streamed.begin(), streamed.end(), whole.begin(), whole.end()))
                << "seed " << seed << " after " << sofar.size() << " characters\n"
                << dumpSpans(document.spans()).toStdString() << "\n"
                << dumpSpans(whole).toStdString();
        }
        if (document.segments().size() > 1) ++segmented;
    }
    // Most answers are cut; those with an early unclosed display formula are not.
    EXPECT_GT(segmented, 30);
}

// Pieces cut inside the marks that open or close a construct, or inside a line break, give after
// each piece what one generation of the text so far gives.
TEST(MarkdownDocumentTest, PiecesCutInsideMarksGiveTheSpansOfOneFullParse) {
    struct Case {
        const char* name;
        QString text;
        QList<qsizetype> cuts;
    };
    const QString longRun = QStringLiteral("abcdefghij").repeated(300);
    const QList<Case> cases{
        {"a line break split in two", QStringLiteral("a\r\nb\r\n\r\nc"), {2, 5, 6}},
        {"a fence's ticks", QStringLiteral("text\n\n```py\ncode\n```\n\nafter"), {7, 8, 17, 19}},
        {"a display formula closed later",
         QStringLiteral("x\n\n\\[ a\n\nb \\]\n\nc"),
         {4, 5, 13, 14}},
        {"a table's rule and rows",
         QStringLiteral("| a | b |\n|---|---|\n| 1 | 2 |\n| 3"),
         {11, 12, 21, 31}},
        {"a list row before a heading", QStringLiteral("- item\n# head\n\ntext"), {1, 7, 8}},
        {"a link's brackets",
         QStringLiteral("see [the report](https://e.com/r) now"),
         {5, 15, 16, 32}},
        {"bold and an inline formula",
         QStringLiteral("**bo**ld and \\(x^2\\) after"),
         {1, 4, 5, 13, 14, 19}},
        {"full-width punctuation",
         QStringLiteral("结论：**显著**。\n\n> 引用，是的。"),
         {3, 4, 9, 12}},
        {"a long run without breaks", longRun, {1, 999, 1000, 1001, 2500}},
    };
    for (const Case& c : cases) {
        for (const bool whole : {false, true}) {
            MarkdownDocument document(lightMarkdownTheme(),
                                      GptMarkdownConfig{lightMarkdownTheme().bodyStyle});
            QList<qsizetype> cuts = c.cuts;
            cuts.append(c.text.size());
            qsizetype from = 0;
            for (const qsizetype cut : cuts) {
                const QString sofar = c.text.left(cut);
                if (whole)
                    document.setText(sofar);
                else
                    document.append(QStringView(c.text).sliced(from, cut - from));
                from = cut;
                const QList<widgets::InlineSpan> expected = fullParse(sofar);
                const QList<widgets::InlineSpan> streamed = document.spans();
                ASSERT_TRUE(
                    std::equal(streamed.begin(), streamed.end(), expected.begin(), expected.end()))
                    << c.name << (whole ? " (whole text)" : " (pieces)") << " after " << cut
                    << " characters\n"
                    << dumpSpans(streamed).toStdString() << "\n"
                    << dumpSpans(expected).toStdString();
            }
        }
    }
}

TEST(MarkdownDocumentTest, StableSegmentsStayWhileTheTextGrows) {
    MarkdownDocument document(lightMarkdownTheme(),
                              GptMarkdownConfig{lightMarkdownTheme().bodyStyle});
    document.setText(QStringLiteral("first paragraph\n\nsecond"));
    ASSERT_EQ(document.segments().size(), 2);
    EXPECT_EQ(document.setText(QStringLiteral("first paragraph\n\nsecond grows")), 1);
    // An unclosed display formula keeps everything after it in the tail.
    EXPECT_EQ(document.setText(QStringLiteral("first paragraph\n\nsecond grows \\[ a\n\nb")), 1);
    EXPECT_EQ(document.segments().size(), 2);
    document.setText(QStringLiteral("first paragraph\n\nsecond grows \\[ a\n\nb \\]\n\nthird"));
    EXPECT_EQ(document.segments().size(), 3);
    // A text that does not extend the previous one is generated whole.
    EXPECT_EQ(document.setText(QStringLiteral("other")), 0);
}

TEST(MarkdownDocumentTest, ACarriageReturnSplitFromItsLineFeedIsOneLineBreak) {
    MarkdownDocument document(lightMarkdownTheme(),
                              GptMarkdownConfig{lightMarkdownTheme().bodyStyle});
    document.setText(QStringLiteral("a\r"));
    document.setText(QStringLiteral("a\r\nb"));
    EXPECT_EQ(document.text(), QStringLiteral("a\nb"));
    document.setText(QStringLiteral("a\r\nb\r\r\n  "));
    EXPECT_EQ(document.text(), QStringLiteral("a\nb"));
    document.setText(QStringLiteral("a\r\nb\r\r\n  c"));
    EXPECT_EQ(document.text(), QStringLiteral("a\nb\n\n  c"));
}

// What a piece only appended to the run that ended the text, which a layout then grows in place:
// plain text after plain text, inside a list row too, and nothing for white space the trim takes;
// anything that makes a new run or changes more is no growth.
TEST(MarkdownDocumentTest, TheLastRunsGrowthTellsWhatAPieceOnlyAppended) {
    struct Case {
        const char* name;
        QString before;
        QString after;  // the whole text after the piece
        qsizetype growth;
    };
    const Case cases[] = {
        {"plain words", QStringLiteral("Some words"), QStringLiteral("Some words and more"), 9},
        {"a trailing space", QStringLiteral("Some words"), QStringLiteral("Some words "), 0},
        {"a word after a space", QStringLiteral("Some words "), QStringLiteral("Some words x"), 2},
        {"in a list row", QStringLiteral("- item words"), QStringLiteral("- item words more"), 5},
        {"after a link", QStringLiteral("see [a](https://e.com)"),
         QStringLiteral("see [a](https://e.com) words"), -1},
        {"a mark", QStringLiteral("Some words"), QStringLiteral("Some words **b"), -1},
        {"a new paragraph", QStringLiteral("Some words"), QStringLiteral("Some words\n\nNext"), -1},
        {"no extension", QStringLiteral("Some words"), QStringLiteral("Other words"), -1},
        {"the same text", QStringLiteral("Some words"), QStringLiteral("Some words"), 0},
    };
    for (const Case& c : cases) {
        for (const bool whole : {true, false}) {
            MarkdownDocument document(lightMarkdownTheme(),
                                      GptMarkdownConfig{lightMarkdownTheme().bodyStyle});
            document.setText(c.before);
            if (whole || !c.after.startsWith(c.before))
                document.setText(c.after);
            else
                document.append(QStringView(c.after).sliced(c.before.size()));
            EXPECT_EQ(document.lastRunGrowth(), c.growth) << c.name << (whole ? " whole" : "");
        }
    }
}

// At 400 pixels a row of the generated answers ends at the space before "![i]", where a text
// layout ends a line although the rules of line breaking keep the space with the "!".
TEST(MarkdownDocumentTest, AStreamedLayoutEqualsTheLayoutOfTheWholeText) {
    for (const qreal width : {400.0, 520.0}) {
        for (quint32 seed = 1; seed <= 6; ++seed) {
            const QString answer = generatedAnswer(seed);
            widgets::MarkdownLayout streamed;
            streamed.setTheme(lightMarkdownTheme());
            streamed.layout(width);
            for (const QString& chunk : chunksUpTo(answer, 12, seed)) streamed.appendContent(chunk);
            widgets::MarkdownLayout whole;
            whole.setTheme(lightMarkdownTheme());
            whole.setContent(answer);
            whole.layout(width);
            ASSERT_EQ(streamed.height(), whole.height()) << "seed " << seed << " at " << width;
            EXPECT_TRUE(renderedLayout(streamed) == renderedLayout(whole))
                << "seed " << seed << " at " << width;
        }
    }
}

// A host that measures at one width and paints at another (a bubble's padding) streams into the
// lines of both widths; each shows what a layout of the whole text at its width shows, whether
// it was measured or painted last.
TEST(MarkdownDocumentTest, AStreamedLayoutMeasuredAtASecondWidthEqualsWholeLayoutsAtBoth) {
    for (quint32 seed = 1; seed <= 6; ++seed) {
        const QString answer = generatedAnswer(seed);
        widgets::MarkdownLayout streamed;
        streamed.setTheme(lightMarkdownTheme());
        streamed.layout(520);
        QString sofar;
        int piece = 0;
        for (const QString& chunk : chunksUpTo(answer, 12, seed)) {
            sofar += chunk;
            streamed.appendContent(chunk);
            // Measured at the other width after most pieces; painted there now and then.
            const qreal painted = streamed.width();
            const qreal other = painted == 520 ? 640 : 520;
            if (++piece % 3 != 0) {
                const qreal measured = streamed.heightAt(other);
                ASSERT_EQ(streamed.width(), painted);
                if (piece % 17 == 1) {
                    widgets::MarkdownLayout whole;
                    whole.setTheme(lightMarkdownTheme());
                    whole.setContent(sofar);
                    whole.layout(other);
                    ASSERT_EQ(measured, whole.height())
                        << "seed " << seed << " after " << sofar.size() << " characters";
                }
            }
            if (piece % 29 == 0) streamed.layout(other);
        }
        for (const qreal width : {640.0, 520.0, 640.0}) {
            streamed.layout(width);
            widgets::MarkdownLayout whole;
            whole.setTheme(lightMarkdownTheme());
            whole.setContent(answer);
            whole.layout(width);
            ASSERT_EQ(streamed.height(), whole.height()) << "seed " << seed << " at " << width;
            EXPECT_TRUE(renderedLayout(streamed) == renderedLayout(whole))
                << "seed " << seed << " at " << width;
        }
    }
}

std::unique_ptr<widgets::MarkdownLayout> wholeLayout(const QString& text, qreal width) {
    auto layout = std::make_unique<widgets::MarkdownLayout>();
    layout->setTheme(lightMarkdownTheme());
    layout->setContent(text);
    layout->layout(width);
    return layout;
}

struct StreamedParagraph {
    const char* name;
    QString text;
    qsizetype largestChunk;
};

// After every chunk the streamed layout, which lays out only the text since the last place it
// may be cut and goes on in the row before, keeps the rows of a table that stay and the complete
// lines of a code panel, renders exactly like a whole layout of the text and scrolls its code
// as far.
TEST(MarkdownDocumentTest, AParagraphStreamedInChunksLooksLikeTheWholeParagraphAfterEach) {
    const StreamedParagraph paragraphs[] = {
        // Styles that close later, links, badges, formulas, a word longer than a line, numbers,
        // CJK text and a right-to-left word.
        {"mixed",
         QStringLiteral(
             "The measured value rises with **load 12** and falls with *temperature*; see [the "
             "report](https://example.com/report/12) and the source [3]. Inline math \\(x = "
             "\\frac{a}{b}\\) holds, `code_12()` runs, and ~~old claim~~ is gone. "
             "Averyveryverylongwordthatcannotfitonanylineofthisnarrowlayout follows, then 3 . 14 "
             "and 1,000 items, 中文的句子在这里继续 and more words after it to wrap again.\n\n"
             "- a list row that is long enough to wrap over several lines of the narrow "
             "layout\n\nSecond paragraph with עברית inside and plain words after it that wrap "
             "and wrap."),
         12},
        // Chunks longer than a row: the text since the cut wraps onto rows of its own.
        {"wrapping continuation",
         QStringLiteral("Plain words that run on and on over many rows of the layout, each chunk "
                        "longer than a row, so that what follows the settled text wraps before "
                        "the next chunk comes, again and again until the paragraph ends here."),
         90},
        // Objects and links right after the place of the cut, inside what goes on in the row.
        {"objects after the cut",
         QStringLiteral("words [1] words \\(a+b\\) words [a link](https://e.com/l) words [2] "
                        "and `code` then ![i](https://e.com/i.png) words **bold words** and "
                        "more [3] words \\(c\\) and [another link](https://e.com/m) to the end."),
         6},
        // Words that start with digits or punctuation, which take the script of the text before.
        {"digits after a space",
         QStringLiteral("word 1. then 2, and 3 more; 12 items of 1.5 kg, (4) or \"5\" and "
                        "x 7.25 or 100% of 8 words 9. done 10, 11 and 12.\n\nword 1."),
         5},
        // Ideographs break anywhere between them; punctuation closes and opens phrases.
        {"Chinese",
         QStringLiteral(
             "流式输出的中文段落没有空格，每两个汉字之间都可以换行。但是句号和逗号不能出现在"
             "行首，左括号（比如这里）也不能出现在行尾。这一段文字足够长，可以在窄的布局里"
             "换很多行，并且在每一块之后都应该和整段一次排版的结果完全相同。混合English"
             "单词和数字123的句子也一样，最后以句号结束。"),
         8},
        // A paragraph long enough that its settled rows are kept in several layouts of their own.
        {"long Chinese",
         QStringLiteral("睡眠质量较差，建议规律作息，每晚同一时间入睡。 ").repeated(60), 40},
        // Spaces after phrase-ending marks, where the text may be cut, and after an opening
        // bracket or a quote, where it may not.
        {"punctuation before a space",
         QStringLiteral("First, then more. Next: after; this! and? that) and] so on, with ( a "
                        "bracket, \" a quote and ' one more, e.g. x. y: z; until the words "
                        "wrap, over rows, again. And again: at both widths! Done? Yes) and] end."),
         9},
        // Italic glyphs whose ink reaches past the space after them, in a quote.
        {"italic quote",
         QStringLiteral("> A quoted remark about section 12 with *style*, and more quoted words "
                        "that wrap over several rows: **bold** in a quote, `code` too, and "
                        "[a link](https://e.com/q) at the end.\n> A second line of the quote."),
         9},
        // List rows, a heading and a quote that grow in place by plain words over several rows,
        // after bold words and a link, in pieces ending inside words and after spaces.
        {"rows, heading and quote",
         QStringLiteral("- a list row of plain words that runs on over several rows of the "
                        "layout and on\n1. an ordered row after **bold** words that runs on "
                        "and on over the rows\n## A heading of plain words that wraps over "
                        "two rows or more at the narrow width\n> A quote after [a "
                        "link](https://e.com/q) of plain words that wraps over rows and on"),
         7},
        // Rows that grow cell by cell, a cell that wraps, cells with objects and links, a row
        // wider than the header (every column narrows) and an empty cell.
        {"table",
         QStringLiteral("| Name | Value of more words | Unit |\n| :--- | :---: | ---: |\n"
                        "| alpha | 12 | m |\n| beta with a cell long enough to wrap | 2.5 | s |\n"
                        "| gamma | **7** and `x` | kg [1] |\n| delta | \\(a+b\\) | "
                        "[link](https://e.com/t) |\n| eta | 8 | g |\n| a | b | c | d wider |\n"
                        "|  | empty first | z |\n\nafter the table"),
         5},
        // A run with no place to break, longer than the stretch one layout takes of it, between
        // words: the settled stretches stay while the run grows.
        {"run with no break",
         QStringLiteral("Words before the run ") +
             QStringLiteral("0123456789abcdefghij").repeated(230) +
             QStringLiteral(" and words after it."),
         700},
        // Such a run alone in small pieces: each stretch long enough is closed where it stands.
        {"run in small pieces", QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789").repeated(90),
         64},
        // Right-to-left words after and before such a run: no longer laid out in stretches.
        {"run then right to left",
         QStringLiteral("0123456789abcdefghij").repeated(150) + QStringLiteral(" עברית and after"),
         400},
        {"right to left then run",
         QStringLiteral("עברית ") + QStringLiteral("0123456789abcdefghij").repeated(150), 400},
        // Lines that grow past the panel's width, so that its scroll extent grows too, an
        // empty line and the closing fence.
        // Short lines that grow in place: each piece repaints its line inside the panel.
        {"short code lines",
         QStringLiteral("```python\nimport pandas as pd\ndf = pd.read_csv('data_1.csv')\n"
                        "print(df.describe())\n```\nafter the code"),
         5},
        {"code panel",
         QStringLiteral("```python\ndef f(x):\n    return x * 2  # a comment that runs on past "
                        "the width of the panel\n\nprint(f(3))\n```\nafter the code"),
         5},
    };
    for (const StreamedParagraph& paragraph : paragraphs) {
        for (const qreal width : {230.0, 400.0}) {
            widgets::MarkdownLayout streamed;
            streamed.setTheme(lightMarkdownTheme());
            streamed.layout(width);
            const RepaintedLayout shown(streamed);
            QString sofar;
            for (const QString& chunk :
                 chunksUpTo(paragraph.text, paragraph.largestChunk, quint32(width))) {
                sofar += chunk;
                streamed.appendContent(chunk);
                const auto whole = wholeLayout(sofar, width);
                ASSERT_EQ(streamed.height(), whole->height())
                    << paragraph.name << " width " << width << " after " << sofar.size();
                // Only the regions the chunk asked for, painted over the picture before it.
                ASSERT_TRUE(shown.image() == renderedLayout(streamed))
                    << paragraph.name << " width " << width << " repainted after " << sofar.size()
                    << " characters";
                ASSERT_EQ(scrolledToTheEnd(streamed), scrolledToTheEnd(*whole))
                    << paragraph.name << " width " << width << " after " << sofar.size();
                ASSERT_TRUE(renderedLayout(streamed) == renderedLayout(*whole))
                    << paragraph.name << " width " << width << " after " << sofar.size()
                    << " characters";
            }
        }
    }
}

// A host that gives the whole text so far for each piece, as the chats do, sees after every
// piece what a layout of that text made anew shows, painting only the regions each piece asks
// for: words that grow across a row's end, in a style of its own colour (whose runs carry their
// format), a run with no place to break and the words after it, blocks that close, and a text
// that changes an earlier word (no extension) before it streams on. Measured at a second width
// after each piece, it is as high there as a layout made anew, and looks alike once painted there.
TEST(MarkdownDocumentTest, AnAnswerGivenWholeForEachPieceLooksLikeItsColdLayoutAfterEach) {
    struct Case {
        const char* name;
        QString text;
        qsizetype largestChunk;
        bool edited = false;  // half way, the first words are changed
        QColor color;         // of the plain text's style; invalid: the theme's
    };
    const QString words = QStringLiteral(
        "Plain words that grow across the end of a row, again and again, in pieces "
        "that end inside words and right after spaces until the end.");
    const Case cases[] = {
        {"words across a row's end", words, 3},
        {"a style of its own colour", words, 5, false, QColor(200, 30, 30)},
        {"a run with no break",
         QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789").repeated(120) +
             QStringLiteral(" and words after the run that wrap"),
         64},
        {"blocks that close",
         QStringLiteral("First paragraph grows\n\n# A heading grows\n\n- a list row grows\n\n"
                        "```\ncode\n```\n\n| a | b |\n| - | - |\n| 1 | 2 |\n\nlast words"),
         4},
        {"an earlier word changed", words, 6, true},
    };
    for (const Case& c : cases) {
        for (const qreal width : {180.0, 420.0}) {
            framework::TextStyle style = lightMarkdownTheme().bodyStyle;
            style.color = c.color;
            const auto styled = [&](widgets::MarkdownLayout& layout) {
                layout.setTheme(lightMarkdownTheme());
                if (c.color.isValid()) layout.setStyle(style);
            };
            widgets::MarkdownLayout streamed;
            styled(streamed);
            streamed.layout(width);
            const RepaintedLayout shown(streamed);
            QString sofar;
            bool edit = c.edited;
            for (const QString& chunk : chunksUpTo(c.text, c.largestChunk, quint32(width))) {
                sofar += chunk;
                if (edit && sofar.size() > c.text.size() / 2) {
                    sofar = QStringLiteral("Plain letters") + sofar.sliced(11);
                    edit = false;
                }
                streamed.setContent(sofar);
                auto whole = std::make_unique<widgets::MarkdownLayout>();
                styled(*whole);
                whole->setContent(sofar);
                whole->layout(width);
                ASSERT_EQ(streamed.height(), whole->height())
                    << c.name << " width " << width << " after " << sofar.size();
                ASSERT_TRUE(shown.image() == renderedLayout(streamed))
                    << c.name << " width " << width << " repainted after " << sofar.size();
                ASSERT_TRUE(renderedLayout(streamed) == renderedLayout(*whole))
                    << c.name << " width " << width << " after " << sofar.size();
                // Measured at another width too, as a bubble with padding does.
                auto measured = std::make_unique<widgets::MarkdownLayout>();
                styled(*measured);
                measured->setContent(sofar);
                measured->layout(width + 30);
                ASSERT_EQ(streamed.heightAt(width + 30), measured->height())
                    << c.name << " width " << width + 30 << " after " << sofar.size();
            }
            // The measured width, painted, shows what a layout made anew at it shows.
            streamed.layout(width + 30);
            auto whole = std::make_unique<widgets::MarkdownLayout>();
            styled(*whole);
            whole->setContent(sofar);
            whole->layout(width + 30);
            EXPECT_TRUE(renderedLayout(streamed) == renderedLayout(*whole))
                << c.name << " measured at " << width + 30;
        }
    }
}

// At every width of a range, some row ends right at a word's end or within a glyph's ink of it,
// where the text after a cut cannot tell by itself whether its first word goes on in the row,
// or after the space of an opening bracket or a quote, where no line may break.
TEST(MarkdownDocumentTest, AParagraphWhoseRowsEndAtOrNearAWordsEndStreamsAsTheWholeParagraph) {
    const QString text = QStringLiteral(
        "Plain words and *italic words* of several lengths, a, bb, ccc, dddd, then ( "
        "bracketed words ) and \" quoted words \", **bold** ones, 中文的字 and more ( "
        "parenthesised ) words to the end.");
    for (qreal width = 150; width <= 210; width += 1) {
        widgets::MarkdownLayout streamed;
        streamed.setTheme(lightMarkdownTheme());
        streamed.layout(width);
        QString sofar;
        for (const QString& chunk : chunksUpTo(text, 10, quint32(width))) {
            sofar += chunk;
            streamed.appendContent(chunk);
            const auto whole = wholeLayout(sofar, width);
            ASSERT_EQ(streamed.height(), whole->height())
                << "width " << width << " after " << sofar.size();
            ASSERT_TRUE(renderedLayout(streamed) == renderedLayout(*whole))
                << "width " << width << " after " << sofar.size() << " characters";
        }
    }
}

// Links in rows that hold the settled text and what followed it are hit where they are drawn.
// Links in rows that hold settled text and the text that went on after it are hit where a whole
// layout of the paragraph has them.
TEST(MarkdownDocumentTest, AStreamedParagraphHitsItsLinksWhereTheWholeParagraphDoes) {
    const QString text = QStringLiteral(
        "see [one](https://e.com/1) and [two words](https://e.com/2) then plain and "
        "[three](https://e.com/3) with [a longer link label](https://e.com/4) and the end");
    widgets::MarkdownLayout streamed;
    streamed.setTheme(lightMarkdownTheme());
    streamed.layout(230);
    QString sofar;
    int onLinks = 0;  // points of the last layout on a link
    for (const QString& chunk : chunksUpTo(text, 4, 3)) {
        sofar += chunk;
        streamed.appendContent(chunk);
        const auto whole = wholeLayout(sofar, 230);
        onLinks = 0;
        for (qreal y = 1; y < whole->height(); y += 3) {
            for (qreal x = 0; x < 230; x += 2) {
                const QString url = whole->hitAt({x, y}).url;
                ASSERT_EQ(streamed.hitAt({x, y}).url, url)
                    << "at " << x << "," << y << " after " << sofar.size();
                onLinks += !url.isEmpty();
            }
        }
    }
    EXPECT_GT(onLinks, 100);
}

}  // namespace
