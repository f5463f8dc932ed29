// What the conversation hands its message widgets: the frame helpers, the context's change test
// and the author name line.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QUuid>
#include <QVBoxLayout>
#include <QWidget>

#include "chat/widgets/state/chat_conversation_core.h"
#include "chat/widgets/state/chat_theme.h"
#include "chat/widgets/state/user_name.h"

namespace {

using framework::Json;
namespace core = chat::chat_conversation_core;

TEST(ChatStateTest, ReadMessageTypeTakesNumbersOnly) {
    const struct {
        Json frame;
        std::optional<qint64> type;
    } cases[] = {
        {{{"type", 130}}, 130},  {{{"type", 130.7}}, 130}, {{{"type", -2.5}}, -2},
        {{{"type", "130"}}, {}}, {{{"id", "x"}}, {}},      {Json::array({1}), {}},
        {{{"type", 1e300}}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(core::readMessageType(c.frame), c.type) << c.frame.dump();
}

TEST(ChatStateTest, EnsureMessageIdKeepsARealIdAndMakesAUuidOtherwise) {
    EXPECT_EQ(core::ensureMessageId({{"id", "m-1"}}), "m-1");
    for (const Json& frame : {Json{{"id", "  "}}, Json{{"id", 7}}, Json::object()}) {
        const QUuid id(core::ensureMessageId(frame));
        EXPECT_FALSE(id.isNull()) << frame.dump();
        EXPECT_EQ(id.version(), QUuid::Random) << frame.dump();
    }
}

TEST(ChatStateTest, ContextDiffersOnlyByThemeTextsOrUserId) {
    chat::ChatContext a;
    a.user.id = 5;
    chat::ChatContext b = a;
    b.user.nickName = QStringLiteral("另一个名字");  // same id: no change
    EXPECT_FALSE(a.differs(b));
    b.user.id = 6;
    EXPECT_TRUE(a.differs(b));
    b = a;
    b.theme.primaryColor = Qt::red;
    EXPECT_TRUE(a.differs(b));
    b = a;
    b.l10n.emptyChatPlaceholder = QStringLiteral("空");
    EXPECT_TRUE(a.differs(b));
}

TEST(ChatStateTest, UserNameShowsTheTrimmedNicknameInItsColour) {
    const chat::ChatTheme theme;
    models::MessageUser user;
    user.id = 4;
    user.nickName = QStringLiteral("   ");
    chat::UserName blank(user, theme);
    EXPECT_TRUE(blank.isHidden());

    user.nickName = QStringLiteral(" 助手 ");
    QWidget host;
    chat::UserName named(user, theme, &host);
    EXPECT_FALSE(named.isHidden());
    EXPECT_EQ(named.text(), "助手");
    EXPECT_EQ(named.color().rgba(), 0xFF6A85E5u);
    EXPECT_EQ(named.font().weight(), QFont::Weight(800));
}

TEST(ChatStateTest, UserNameWithoutAParentOpensNoWindowAndShowsInItsLayout) {
    const chat::ChatTheme theme;
    models::MessageUser user;
    user.id = 4;
    QWidget column;
    auto* layout = new QVBoxLayout(&column);
    column.show();
    for (const QString& nickName : {QStringLiteral("助手"), QStringLiteral(" ")}) {
        user.nickName = nickName;
        auto* name = new chat::UserName(user, theme);
        EXPECT_FALSE(name->testAttribute(Qt::WA_WState_Created)) << nickName.toStdString();
        EXPECT_FALSE(name->isVisible()) << nickName.toStdString();
        layout->addWidget(name);
        // A layout shows a widget it takes into a shown parent on the next turn.
        QCoreApplication::processEvents();
        EXPECT_EQ(name->isVisible(), !nickName.trimmed().isEmpty()) << nickName.toStdString();
    }
}

}  // namespace
