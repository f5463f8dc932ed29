#include "velmora/widgets/debug/shared/debug_shared_widgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "framework/config/application.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/wrapping_text_view.h"
#include "support/app_look.h"
#include "support/print_to.h"
#include "velmora/records/chat_message.h"
#include "velmora/records/sent_tools_record.h"
#include "velmora/records/tool_call_record.h"
#include "velmora/widgets/debug/shared/debug_utils.h"

namespace {

using framework::Json;
using namespace velmora;

QStringList textsOf(const QWidget& widget) {
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>()) texts << label->text();
    for (const auto* view : widget.findChildren<framework::WrappingTextView*>()) {
        texts << view->text();
    }
    return texts;
}

bool showsTextContaining(const QWidget& widget, const QString& part) {
    for (const QString& text : textsOf(widget)) {
        if (text.contains(part)) return true;
    }
    return false;
}

TEST(DebugUtilsTest, FormatsTimesRolesAndJson) {
    EXPECT_EQ(debugFormatTimestamp(QDateTime(QDate(2026, 1, 2), QTime(9, 5, 7))), "09:05:07");
    // In the zone the time carries, not the machine's.
    EXPECT_EQ(debugFormatTimestamp(QDateTime(QDate(2026, 1, 2), QTime(23, 0, 0), QTimeZone(3600))),
              "23:00:00");

    EXPECT_EQ(debugGetRoleColor("Assistant"), debugGetRoleColor("assistant"));
    EXPECT_NE(debugGetRoleColor("assistant"), debugGetRoleColor("user"));
    const QColor grey = debugGetRoleColor("");
    EXPECT_EQ(debugGetRoleColor("function"), grey);
    for (const char* role : {"user", "assistant", "system", "tool"}) {
        EXPECT_NE(debugGetRoleColor(role), grey) << role;
    }

    struct Case {
        Json value;
        QString shown;
    };
    const Case cases[] = {
        {Json("abc"), "abc"},
        {Json("{\"a\":1}"), "{\n  \"a\": 1\n}"},
        {Json::parse(R"({"a":[1,2]})"), "{\n  \"a\": [\n    1,\n    2\n  ]\n}"},
        {Json("[1"), "[1"},
        {Json(42), "42"},
        {Json(true), "true"},
        {Json(nullptr), "null"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(debugFormatJson(c.value), c.shown) << c.value.dump();
    }
}

ChatMessage messageWith(const QString& content, std::optional<QString> reasoning) {
    ChatMessage message;
    message.id = "m1";
    message.role = "assistant";
    message.content = content;
    message.timestamp = QDateTime(QDate(2026, 12, 28), QTime(8, 1, 2));
    message.reasoningContent = std::move(reasoning);
    return message;
}

TEST(DebugSharedWidgetsTest, TheMessageCardCutsReasoningAfterFiveHundredCharacters) {
    const auto& scheme = framework::AppTheme::tokens().scheme;
    const QString whole(500, u'r');
    std::unique_ptr<QWidget> exact(
        buildDebugMessageCard(scheme, 1, messageWith("hi", whole), true));
    EXPECT_TRUE(textsOf(*exact).contains(whole));
    EXPECT_TRUE(showsTextContaining(*exact, "Thinking (500 字符)"));

    const QString longer = whole + u's';
    std::unique_ptr<QWidget> cut(buildDebugMessageCard(scheme, 1, messageWith("hi", longer), true));
    EXPECT_TRUE(textsOf(*cut).contains(whole + "...\n\n(内容已截断)"));
    EXPECT_TRUE(showsTextContaining(*cut, "Thinking (501 字符)"));

    std::unique_ptr<QWidget> hidden(
        buildDebugMessageCard(scheme, 1, messageWith("hi", longer), false));
    EXPECT_FALSE(showsTextContaining(*hidden, "Thinking"));

    // The full card shows the whole reasoning, with its colon.
    std::unique_ptr<QWidget> full(buildDebugFullMessageCard(scheme, messageWith("hi", longer), 3));
    EXPECT_TRUE(textsOf(*full).contains(longer));
    EXPECT_TRUE(showsTextContaining(*full, "Thinking: (501 字符)"));
    EXPECT_TRUE(textsOf(*full).contains("#3 ASSISTANT"));
    EXPECT_TRUE(textsOf(*full).contains("08:01:02"));
}

TEST(DebugSharedWidgetsTest, EmptyContentToolCallsAndIdsShowInTheCards) {
    const auto& scheme = framework::AppTheme::tokens().scheme;
    ChatMessage message = messageWith("", std::nullopt);
    message.isStreaming = true;
    message.toolCalls = QList<Json>{
        Json::parse(R"({"id":"c1","function":{"name":"search","arguments":"{\"q\":\"x\"}"}})")};
    message.toolCallId = "c0";
    std::unique_ptr<QWidget> brief(buildDebugMessageCard(scheme, 2, message, true));
    std::unique_ptr<QWidget> full(buildDebugFullMessageCard(scheme, message, 2));
    for (const QWidget* card : {brief.get(), full.get()}) {
        EXPECT_TRUE(textsOf(*card).contains("(空内容)"));
        EXPECT_TRUE(textsOf(*card).contains("{\n  \"q\": \"x\"\n}"));
    }
    EXPECT_TRUE(showsTextContaining(*brief, "Tool Call: search"));
    EXPECT_TRUE(textsOf(*full).contains("Tool: search"));
    EXPECT_TRUE(textsOf(*full).contains("STREAMING"));
    EXPECT_FALSE(textsOf(*full).contains("THINKING"));
    EXPECT_TRUE(textsOf(*full).contains("ID: m1"));
    EXPECT_TRUE(textsOf(*full).contains("Tool Call ID: c0"));
}

TEST(DebugSharedWidgetsTest, AKeyValueRowWithoutAKeyShowsNoColon) {
    const auto& scheme = framework::AppTheme::tokens().scheme;
    std::unique_ptr<QWidget> keyed(buildDebugKeyValueRow(scheme, "模型", "gpt"));
    EXPECT_EQ(textsOf(*keyed), (QStringList{"模型", ": ", "gpt"}));
    std::unique_ptr<QWidget> bare(buildDebugKeyValueRow(scheme, "", "gpt"));
    EXPECT_EQ(textsOf(*bare), QStringList{"gpt"});
}

// A key wider than its column ends in an ellipsis and keeps the whole key in its tooltip; a
// short one shows whole.
TEST(DebugSharedWidgetsTest, AKeyWiderThanItsColumnEndsInAnEllipsis) {
    const auto& scheme = framework::AppTheme::tokens().scheme;
    const struct {
        QString key;
        bool cut;
    } cases[] = {{QStringLiteral("模型"), false},
                 {QStringLiteral("Registry activeMurnId"), true},
                 {QStringLiteral("Manifest notModified"), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        std::unique_ptr<QWidget> row(buildDebugKeyValueRow(scheme, c.key, "true"));
        row->resize(400, row->sizeHint().height());
        row->show();
        QApplication::processEvents();
        const QLabel* name = row->findChildren<QLabel*>().first();
        EXPECT_EQ(name->toolTip(), c.key);
        EXPECT_EQ(name->text().endsWith(QChar(0x2026)), c.cut) << name->text().toStdString();
        EXPECT_LE(name->fontMetrics().horizontalAdvance(name->text()), name->width());
    }
}

// In a card wider than its rows need, each value starts after its key's column and the ": ",
// so no key is drawn under its value.
TEST(DebugSharedWidgetsTest, AValueStartsAfterItsKeyColumn) {
    const auto& theme = framework::AppTheme::tokens();
    std::unique_ptr<QWidget> card(
        buildDebugInfoCard(theme,
                           {buildDebugKeyValueRow(theme.scheme, "智能体 ID", "scholar-coordinator"),
                            buildDebugKeyValueRow(theme.scheme, "Registry activeMurnId", "true")},
                           "smart_toy", "当前智能体"));
    card->resize(900, card->sizeHint().height());
    card->show();
    QApplication::processEvents();
    const QList<framework::WrappingTextView*> values =
        card->findChildren<framework::WrappingTextView*>("debugValue");
    ASSERT_EQ(values.size(), 2);
    for (const framework::WrappingTextView* value : values) {
        SCOPED_TRACE(value->text().toStdString());
        const QList<QLabel*> texts = value->parentWidget()->findChildren<QLabel*>();
        ASSERT_EQ(texts.size(), 2);
        const QLabel* key = texts.at(0);
        const QLabel* colon = texts.at(1);
        EXPECT_EQ(key->width(), 100);
        EXPECT_GE(colon->x(), key->geometry().right() + 1);
        EXPECT_GE(value->x(), colon->geometry().right() + 1);
    }
}

// A card's rows take its width, and a long value wraps into as many lines as it needs: none is
// cut at the row's height.
TEST(DebugSharedWidgetsTest, ACardShowsLongValuesWhole) {
    const auto& theme = framework::AppTheme::tokens();
    QStringList tools;
    for (int i = 0; i < 14; ++i) tools << QStringLiteral("deliver_draft_tool_%1").arg(i);
    const QString values[] = {QStringLiteral("zareve-bench-coordinator-agent"),
                              tools.join(QStringLiteral(", "))};
    std::unique_ptr<QWidget> card(
        buildDebugInfoCard(theme,
                           {buildDebugKeyValueRow(theme.scheme, "智能体 ID", values[0]),
                            buildDebugKeyValueRow(theme.scheme, "工具列表", values[1])},
                           "smart_toy", "当前智能体"));
    const int height = card->heightForWidth(420);
    card->resize(420, height > 0 ? height : card->sizeHint().height());
    card->show();
    QApplication::processEvents();
    const QList<framework::WrappingTextView*> shown =
        card->findChildren<framework::WrappingTextView*>("debugValue");
    ASSERT_EQ(shown.size(), 2);
    for (const framework::WrappingTextView* value : shown) {
        SCOPED_TRACE(value->text().toStdString());
        // The row fills the card inside its border and margins.
        EXPECT_EQ(value->parentWidget()->width(), card->contentsRect().width() - 32);
        EXPECT_GE(value->height(), value->heightForWidth(value->width()));
    }
}

// A run without spaces breaks inside the width the message card is given: the card keeps that
// width, the texts stay inside it and are high enough for the whole run, and selecting all of a
// text and copying gives it whole.
TEST(DebugSharedWidgetsTest, ARunWithoutSpacesWrapsInsideTheMessageCardAndCopiesWhole) {
    const auto& scheme = framework::AppTheme::tokens().scheme;
    const QString run = QString(300, u'x') + u'\u00e9';
    std::unique_ptr<QWidget> card(buildDebugMessageCard(scheme, 1, messageWith(run, run), true));
    constexpr int kWidth = 420;
    const int height = card->heightForWidth(kWidth);
    card->resize(kWidth, height > 0 ? height : card->sizeHint().height());
    card->show();
    QApplication::processEvents();
    EXPECT_EQ(card->width(), kWidth);
    for (const char* name : {"debugContent", "debugReasoning"}) {
        SCOPED_TRACE(name);
        auto* shown = card->findChild<QWidget*>(name);
        ASSERT_NE(shown, nullptr);
        const QRect inCard(shown->mapTo(card.get(), QPoint()), shown->size());
        EXPECT_LT(inCard.right(), kWidth);
        const QFontMetrics metrics(shown->font());
        const int lines = shown->height() / metrics.lineSpacing();
        EXPECT_GE(qint64(lines) * shown->width(), metrics.horizontalAdvance(run));

        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(shown->focusProxy() ? shown->focusProxy() : shown, Qt::LeftButton);
        QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : shown;
        QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(keys, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), run);
    }
}

TEST(DebugSharedWidgetsTest, TheCopyButtonPutsTheWholeContentOnTheClipboard) {
    QStringList toasts;
    const auto handle = framework::Application::on(
        "toast", [&](const QVariant& text) { toasts << text.toString(); }, true);
    const QString content = "line one\nline two";
    std::unique_ptr<QWidget> card(
        buildDebugExpandableCard(framework::AppTheme::tokens(), content, "terminal", "系统提示词"));
    auto* copy = card->findChild<QToolButton*>("debugCopy");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->toolTip(), "复制");
    QTest::mouseClick(copy, Qt::LeftButton);
    framework::Application::off("toast", handle);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), content);
    EXPECT_EQ(toasts, QStringList{"已复制到剪贴板"});
    EXPECT_TRUE(textsOf(*card).contains(content));
}

TEST(DebugSharedWidgetsTest, AToolCallRecordShowsItsOutcomeInputAndError) {
    ToolCallRecord failed;
    failed.toolName = "read_file";
    failed.input = Json::parse(R"({"path":"a.txt"})");
    failed.error = "not found";
    failed.timestamp = QDateTime(QDate(2026, 12, 28), QTime(10, 0, 0));
    std::unique_ptr<QWidget> card(
        buildDebugToolCallRecordCard(framework::AppTheme::tokens(), failed));
    EXPECT_EQ(card->findChild<QLabel*>("debugToolTitle")->text(), "read_file · 失败");
    EXPECT_TRUE(textsOf(*card).contains("{\n  \"path\": \"a.txt\"\n}"));
    EXPECT_TRUE(textsOf(*card).contains("not found"));
    EXPECT_TRUE(textsOf(*card).contains("10:00:00"));
}

// Under the application's style sheet, which names a family for every widget, the monospace
// texts of the cards (values, contents, ids, tool names) still come out monospace.
TEST(DebugSharedWidgetsTest, MonospaceTextsStayMonospaceUnderTheApplicationStyleSheet) {
    const testing_support::AppThemeInstalled look;
    const auto& theme = framework::AppTheme::tokens();
    SentToolsRecord sent;
    sent.toolNames = {"read_file"};
    sent.totalTools = 1;
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->addWidget(buildDebugKeyValueRow(theme.scheme, "模型", "gpt-4o", &window));
    column->addWidget(
        buildDebugMessageCard(theme.scheme, 1, messageWith("print(1)", {}), false, &window));
    column->addWidget(buildDebugSentToolsCard(theme.scheme, sent, 1, &window));
    window.show();
    QApplication::processEvents();
    struct Case {
        QString text;
        bool mono;
    };
    const Case cases[] = {
        {"gpt-4o", true}, {"print(1)", true}, {"m1", true}, {"read_file", true}, {"模型", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QWidget* shown = nullptr;
        for (const QLabel* label : window.findChildren<QLabel*>())
            if (label->text() == c.text) shown = label;
        for (const auto* view : window.findChildren<framework::WrappingTextView*>())
            if (view->text() == c.text) shown = view;
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(QFontInfo(shown->font()).fixedPitch(), c.mono)
            << shown->font().family().toStdString();
    }
}

// The lowest row of dark pixels in the given columns of a picture: the baseline of text
// without descenders.
int lowestInk(const QImage& image, int fromX, int toX) {
    int lowest = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = fromX; x < toX; ++x)
            if (qGray(image.pixel(x, y)) < 160) lowest = y;
    return lowest;
}

// The monospace value and its key read on one line: their baselines meet, for a Latin value
// (drawn in the monospace family) as for a Chinese one (drawn in the CJK font standing in for
// it). Compared within one script, whose glyphs end on the same line.
TEST(DebugSharedWidgetsTest, AKeyAndItsMonospaceValueShareABaselineUnderTheApplicationStyleSheet) {
    const testing_support::AppThemeInstalled look;
    const auto& scheme = framework::AppTheme::tokens().scheme;
    const std::pair<QString, QString> cases[] = {{"ID", "1002"}, {"名称", "智能助手"}};
    for (const auto& [key, shown] : cases) {
        SCOPED_TRACE(shown.toStdString());
        std::unique_ptr<QWidget> row(buildDebugKeyValueRow(scheme, key, shown));
        row->resize(400, row->heightForWidth(400) > 0 ? row->heightForWidth(400) : 40);
        row->show();
        QApplication::processEvents();
        auto* value = row->findChild<framework::WrappingTextView*>("debugValue");
        ASSERT_NE(value, nullptr);
        const QImage picture = row->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const qreal ratio = picture.devicePixelRatio();
        const int keyInk = lowestInk(picture, 0, int(90 * ratio));
        const int valueInk = lowestInk(picture, int(value->x() * ratio), picture.width());
        ASSERT_GE(keyInk, 0);
        ASSERT_GE(valueInk, 0);
        EXPECT_LE(std::abs(keyInk - valueInk), int(ratio)) << keyInk << " " << valueInk;
    }
}

}  // namespace
