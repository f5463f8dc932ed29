// The chat's light mark-up: which rule draws each match, what is shown, the escaped rich text and
// what a tap on an address does.
#include "chat/widgets/message/formatted_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "framework/platform/confirm_dialog.h"
#include "framework/platform/url_launcher.h"
#include "support/run_task.h"
#include "support/shown_dialog.h"

namespace {

using chat::FormattedSpan;
using Kind = FormattedSpan::Kind;

TEST(FormattedTextTest, EachMatchIsDrawnByTheFirstRuleThatMatchesItWhole) {
    const struct {
        const char* text;
        QList<FormattedSpan> spans;
    } cases[] = {
        {"**粗** 和 *也粗*",
         {{Kind::bold, "粗", {}}, {Kind::plain, " 和 ", {}}, {Kind::bold, "也粗", {}}}},
        {"a_b_c", {{Kind::plain, "a", {}}, {Kind::italic, "b", {}}, {Kind::plain, "c", {}}}},
        {"~删~ `x = 1`",
         {{Kind::lineThrough, "删", {}}, {Kind::plain, " ", {}}, {Kind::code, "x = 1", {}}}},
        {"见 example.com/a?b=1",
         {{Kind::plain, "见 ", {}},
          {Kind::link, "example.com/a?b=1", "https://example.com/a?b=1"}}},
        {"ftp://files.example.org/x",
         {{Kind::link, "ftp://files.example.org/x", "ftp://files.example.org/x"}}},
        {"写信 a.b@mail.example.com",
         {{Kind::plain, "写信 ", {}},
          {Kind::email, "a.b@mail.example.com", "mailto:a.b@mail.example.com"}}},
        {"多行 *一\n二*", {{Kind::plain, "多行 ", {}}, {Kind::bold, "一\n二", {}}}},
        {"没有标记", {{Kind::plain, "没有标记", {}}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chat::formatSpans(QString::fromUtf8(c.text)), c.spans) << c.text;
}

TEST(FormattedTextTest, RichTextIsBuiltFromEscapedTextOnly) {
    const QString html = chat::formattedHtml(chat::formatSpans("<img src=x> *<b>*"), {});
    EXPECT_FALSE(html.contains("<img")) << html.toStdString();
    EXPECT_FALSE(html.contains("<b>")) << html.toStdString();
    EXPECT_TRUE(html.contains("&lt;img src=x&gt;")) << html.toStdString();
    EXPECT_TRUE(html.contains("font-weight:700")) << html.toStdString();
}

TEST(FormattedTextTest, PatternRulesKeepTheirPatterns) {
    EXPECT_EQ(chat::PatternStyle::bold().pattern(), R"((\*\*|\*)(.*?)(\*\*|\*))");
    EXPECT_EQ(chat::PatternStyle::italic().pattern(), "_(.*?)_");
    EXPECT_EQ(chat::PatternStyle::lineThrough().pattern(), "~(.*?)~");
    EXPECT_EQ(chat::PatternStyle::code().pattern(), "`(.*?)`");
    EXPECT_TRUE(chat::PatternStyle::italic().textStyle.italic);
    EXPECT_EQ(chat::PatternStyle::code().textStyle.families, QStringList{"monospace"});
}

class FormattedTextTapTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = framework::UrlLauncher::setHandler([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
    }
    void TearDown() override { framework::UrlLauncher::setHandler(previous); }

    // Answers the next confirmation dialog, recording its message.
    void answerConfirm(bool confirm) {
        QTimer::singleShot(0, [this, confirm] {
            auto* dialog = testing_support::shownDialog<framework::ConfirmDialog>();
            if (!dialog) return;
            asked << dialog->messageLabel()->text();
            QTest::mouseClick(confirm ? dialog->confirmButton() : dialog->cancelButton(),
                              Qt::LeftButton);
        });
    }

    framework::UrlLauncher::Handler previous;
    QStringList opened;
    QStringList asked;
};

TEST_F(FormattedTextTapTest, MailOpensAtOnceAndWebLinksOnlyAfterConfirmation) {
    QWidget window;
    window.resize(800, 600);
    auto* text = new chat::FormattedText("a@b.cn 或 example.com/p 或 ftp://x.org", {}, {}, &window);
    window.show();
    ASSERT_EQ(text->spans().size(), 5);

    text->activate(0);
    EXPECT_EQ(opened, QStringList{"mailto:a@b.cn"});

    answerConfirm(false);
    text->activate(2);
    EXPECT_TRUE(testing_support::waitUntil([&] { return asked.size() == 1; })) << asked.size();
    EXPECT_TRUE(asked[0].contains("https://example.com/p"));
    QTest::qWait(20);
    EXPECT_EQ(opened.size(), 1);

    answerConfirm(true);
    text->activate(2);
    EXPECT_TRUE(testing_support::waitUntil([&] { return opened.size() == 2; })) << opened.size();
    EXPECT_EQ(opened[1], "https://example.com/p");

    text->activate(4);  // ftp stays inert
    QTest::qWait(20);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(FormattedTextTapTest, InertLinksStillOpenMail) {
    chat::FormattedText text("example.com x@y.org", {}, {.selectable = false, .linksOpen = false});
    text.activate(0);
    text.activate(2);
    QTest::qWait(20);
    EXPECT_EQ(opened, QStringList{"mailto:x@y.org"});
    EXPECT_FALSE(text.textInteractionFlags() & Qt::TextSelectableByMouse);
}

}  // namespace
