#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "composer_fixture.h"
#include "support/print_to.h"
#include "velmora/stores/chat_store.h"
#include "velmora/stores/message_store.h"
#include "velmora/stores/provider_store.h"
#include "velmora/widgets/chat_panel/chat_status_rules.h"
#include "velmora/widgets/chat_panel/chat_usage_estimator.h"
#include "velmora/widgets/chat_panel/shared_usage_estimator.h"
#include "velmora/widgets/input/smart_input_area.h"
#include "velmora/widgets/input/widgets/composer_popup_list.h"
#include "velmora/widgets/input/widgets/context_pills_bar.h"
#include "velmora/widgets/input/widgets/send_button.h"
#include "velmora/widgets/input/widgets/token_count_widget.h"

namespace {

using velmora::ChatMessage;
using velmora_testing::ComposerTest;

TEST(ComposerFileIcon, TheExtensionAfterTheLastDotChoosesTheIcon) {
    const std::pair<const char*, const char*> cases[] = {
        {"main.py", "terminal"},
        {"App.KT", "terminal"},
        {"Notes.MD", "description"},
        {"paper.pdf", "description"},
        {"photo.JPEG", "image"},
        {"archive.tar.gz", "insert_drive_file"},
        {"Makefile", "insert_drive_file"},
        {".env", "insert_drive_file"},
        {"trailing.", "insert_drive_file"},
    };
    for (const auto& [name, icon] : cases) EXPECT_EQ(velmora::composerFileIcon(name), icon) << name;
}

TEST(ContextPillsBar, TheCrossRemovesThatVeryPillAmongEqualOnes) {
    QList<int> removed;
    velmora::ContextPillsBar bar([&](int index) { removed << index; });
    bar.setPills({{"same", "file"}, {"same", "file"}, {"dir", "directory"}});
    bar.resize(600, 60);
    bar.show();
    const QList<QToolButton*> crosses =
        bar.findChildren<QToolButton*>(QStringLiteral("contextPillClose"));
    ASSERT_EQ(crosses.size(), 3);
    QTest::mouseClick(crosses[1], Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(removed, QList<int>{1});
    bar.setPills({});
    EXPECT_TRUE(bar.isHidden());
}

TEST(SendButton, ATapSendsOrStopsByTheTypingFlag) {
    velmora::SendButton button;
    button.show();
    QSignalSpy sends(&button, &velmora::SendButton::sendRequested);
    QSignalSpy stops(&button, &velmora::SendButton::stopRequested);
    QTest::mouseClick(&button, Qt::LeftButton);
    button.setTyping(true);
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    button.setTyping(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(sends.size(), 2);
    EXPECT_EQ(stops.size(), 2);
    EXPECT_EQ(button.size(), QSize(40, 40));
}

// The meter over the fixture's real chat store.
class TokenMeterTest : public ComposerTest {
protected:
    velmora::TokenCountWidget* meter() const {
        return composer->findChild<velmora::TokenCountWidget*>();
    }
    void add(const QString& content, std::optional<QString> reasoning = std::nullopt) {
        chat->chatStore().addMessage({.id = QStringLiteral("m%1").arg(++_n),
                                      .role = _n % 2 ? "user" : "assistant",
                                      .content = content,
                                      .timestamp = QDateTime::currentDateTime(),
                                      .reasoningContent = reasoning});
        // The meter refreshes once per frame of the chat: end the frame now.
        velmora::sharedUsageEstimator(chat->chatStore()).flush();
        QCoreApplication::processEvents();
    }
    int _n = 0;
};

TEST_F(TokenMeterTest, CountsContentAndReasoningWithEcmaWhiteSpace) {
    EXPECT_FALSE(meter()->isVisibleTo(window.get()));
    add("hello   world");  // 11 code units: 3
    EXPECT_TRUE(meter()->isVisibleTo(window.get()));
    EXPECT_EQ(meter()->text(), "~3");
    add("   \n\t ");  // blanks only: 0
    EXPECT_EQ(meter()->text(), "~3");
    // A full-width space is white space too: "ab cd" is 5 code units, 2.
    add(QStringLiteral("ab\u3000\u3000cd"), QStringLiteral("12345678"));  // + 2
    EXPECT_EQ(meter()->text(), "~7");
    ASSERT_TRUE(providers->currentModel());
    EXPECT_EQ(
        meter()->toolTip(),
        "上下文使用量: ~7 / " + velmora::_formatTokens(providers->currentModel()->limit.context));
    providers->setCurrentModel(std::nullopt);
    EXPECT_EQ(meter()->toolTip(), "上下文使用量: ~7 / 200.0k");
    // The chat panel and the meter read one estimator.
    EXPECT_EQ(&velmora::sharedUsageEstimator(chat->chatStore()),
              &velmora::sharedUsageEstimator(chat->chatStore()));
}

TEST_F(TokenMeterTest, FormatsTotalsAndColoursByShareOfTheWindow) {
    providers->setCurrentModel(std::nullopt);  // 200000
    struct Case {
        qint64 tokens;
        const char* text;
        const char* colour;
    };
    const Case cases[] = {
        {999, "~999", "grey"},         {1000, "~1.0k", "grey"},
        {12345, "~12.3k", "grey"},     {120000, "~120.0k", "grey"},  // 0.6 exactly
        {130000, "~130.0k", "orange"}, {170000, "~170.0k", "red"},
    };
    for (const Case& c : cases) {
        chat->chatStore().clearMessages();
        add(QString(int(c.tokens * 4), QLatin1Char('x')));
        EXPECT_EQ(meter()->text(), c.text);
        const QString style = meter()->styleSheet();
        const QString expected = QString::fromLatin1(c.colour);
        const bool grey = style.contains(QStringLiteral("#ff757575"));
        const bool orange = style.contains(QStringLiteral("#fffb8c00"));
        EXPECT_EQ(grey, expected == "grey") << c.tokens << style.toStdString();
        EXPECT_EQ(orange, expected == "orange") << c.tokens << style.toStdString();
        EXPECT_EQ(!grey && !orange, expected == "red") << c.tokens << style.toStdString();
    }
}

}  // namespace
