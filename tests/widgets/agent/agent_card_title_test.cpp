#include "widgets/agent/agent_card_title.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "card_probe.h"
#include "framework/platform/elided_label.h"
#include "support/print_to.h"
#include "widgets/agent/common/card_text.h"

namespace {

using agent_cards_test::EventRecorder;
using widgets::AgentCardTitle;
using widgets::AgentSchemaActionScope;

TEST(AgentCardTitleTest, FormatTurnsEmptyIntoDashAndBackslashNIntoDashedLines) {
    const struct {
        QString text;
        QString formatted;
    } cases[] = {
        {QString(), QStringLiteral("-")},
        {QStringLiteral("[]"), QStringLiteral("-")},
        {QStringLiteral("[ ]"), QStringLiteral("[ ]")},
        {QStringLiteral("头痛\\n失眠"), QStringLiteral("头痛\n-失眠")},
        {QStringLiteral("a\\nb\\nc"), QStringLiteral("a\n-b\n-c")},
        {QStringLiteral("路径\\t不变"), QStringLiteral("路径\\t不变")},
        {QStringLiteral("真实换行\n不变"), QStringLiteral("真实换行\n不变")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AgentCardTitle::format(c.text), c.formatted) << c.text.toStdString();
    }
}

TEST(AgentCardTitleTest, EmptyValueRuleJoinsListsAndShowsDash) {
    EXPECT_EQ(widgets::cardValue(std::optional<QString>()), QStringLiteral("-"));
    EXPECT_EQ(widgets::cardValue(QStringLiteral("[]")), QStringLiteral("-"));
    EXPECT_EQ(widgets::cardValue(QList<QString>{}), QStringLiteral("-"));
    EXPECT_EQ(widgets::cardValue(QList<QString>{QStringLiteral("a"), QStringLiteral("b")}),
              QStringLiteral("[a, b]"));
}

TEST(AgentCardTitleTest, CopyPutsTheFormattedTextOnTheClipboardAndToasts) {
    EventRecorder toasts(framework::EventType::toast);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    AgentCardTitle title(QStringLiteral("history"), true, QStringLiteral("现病史"),
                         {.copyText = QStringLiteral("发热三天\\n咳嗽")});
    title.show();
    ASSERT_NE(title.copyButton(), nullptr);
    QTest::mouseClick(title.copyButton(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("发热三天\n-咳嗽"));
    EXPECT_EQ(toasts.values, QVariantList{QStringLiteral("已复制到剪贴板")});

    AgentCardTitle empty(QStringLiteral("history"), true, QStringLiteral("空"),
                         {.copyText = QStringLiteral("[]")});
    empty.show();
    QTest::mouseClick(empty.copyButton(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("发热三天\n-咳嗽"));
    EXPECT_EQ(toasts.values.size(), 1);
}

TEST(AgentCardTitleTest, ActionComesFromOptionsOrFromAScopeOnlyForCopyableTitles) {
    int scopeTaps = 0;
    QWidget host;
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    auto* copyable = new AgentCardTitle(QStringLiteral("history"), true, QStringLiteral("A"));
    auto* plain = new AgentCardTitle(QStringLiteral("history"), false, QStringLiteral("B"));
    auto* iconOnly = new AgentCardTitle(QStringLiteral("history"), false, QStringLiteral("C"),
                                        {.actionIcon = QStringLiteral("image")});
    column->addWidget(copyable);
    column->addWidget(plain);
    column->addWidget(iconOnly);
    auto* scope = new AgentSchemaActionScope(
        inner, QStringLiteral("image"), [&] { ++scopeTaps; }, &host);
    (void)scope;
    host.show();
    QApplication::processEvents();

    EXPECT_EQ(plain->copyButton(), nullptr);
    EXPECT_EQ(plain->actionButton(), nullptr);
    EXPECT_EQ(iconOnly->actionButton(), nullptr);
    ASSERT_NE(copyable->actionButton(), nullptr);
    QTest::mouseClick(copyable->actionButton(), Qt::LeftButton);
    EXPECT_EQ(scopeTaps, 1);

    int ownTaps = 0;
    AgentCardTitle own(QStringLiteral("history"), false, QStringLiteral("D"),
                       {.actionIcon = QStringLiteral("image"), .onAction = [&] { ++ownTaps; }});
    own.show();
    ASSERT_NE(own.actionButton(), nullptr);
    QTest::mouseClick(own.actionButton(), Qt::LeftButton);
    EXPECT_EQ(ownTaps, 1);
}

TEST(AgentCardTitleTest, ALongTitleIsCutAfterTwoLines) {
    AgentCardTitle title(QStringLiteral("history"), false, QString(200, QChar(u'长')));
    title.resize(300, 80);
    title.show();
    QApplication::processEvents();
    const QString shown = title.titleLabel()->shownText();
    EXPECT_EQ(shown.count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
}

}  // namespace

#include "framework/platform/kit_icon.h"
#include "widgets/agent/common/card_icons.h"

namespace {

TEST(CardIconsTest, EveryCodePointOfTheCardsMapsToAKitIcon) {
    for (int codePoint :
         {59933, 60030, 60115, 60215, 60344, 60468, 60494, 60742, 60748, 60861, 60902, 60935,
          61485, 61491, 61493, 61509, 61514, 62036, 62386, 62394, 62595, 62645, 62855}) {
        const QString name = widgets::cardIconName(codePoint);
        EXPECT_TRUE(framework::isKitIconName(name)) << codePoint << " " << name.toStdString();
    }
    EXPECT_TRUE(widgets::cardIconName(1).isEmpty());
    EXPECT_TRUE(widgets::cardIconPixmap(QStringLiteral("1"), Qt::blue, 20).toImage().allGray());
}

}  // namespace
