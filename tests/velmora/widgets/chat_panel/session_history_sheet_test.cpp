#include "velmora/widgets/chat_panel/session_history_sheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>

#include "framework/core/clock.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/theme/app_theme.h"
#include "support/app_look.h"
#include "support/drawn_ink.h"
#include "velmora/core/session/session_manager.h"
#include "velmora/core/session/session_storage.h"
#include "velmora/widgets/chat_panel/chat_panel_detail.h"
#include "velmora/widgets/chat_panel/session_history_sheet_detail.h"

namespace {

using velmora::Session;
using velmora::SessionHistorySheet;

const QDateTime kNow(QDate(2026, 3, 10), QTime(12, 0));

TEST(SessionHistoryFormat, RelativeDates) {
    struct Case {
        qint64 secondsAgo;
        const char* text;
    } cases[] = {
        {-30, "刚刚"},        {59, "刚刚"},
        {60, "1分钟前"},      {59 * 60 + 59, "59分钟前"},
        {90 * 60, "1小时前"}, {6 * 86400 + 23 * 3600, "6天前"},
        {7 * 86400, "3/3"},   {40 * 86400, "1/29"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(velmora::_formatSessionDate(kNow.addSecs(-c.secondsAgo), kNow),
                  QString::fromUtf8(c.text))
            << c.secondsAgo;
    }
}

TEST(SessionHistoryFormat, ServerSessionsMatchByUuidOrTheDetailsUuid) {
    struct Case {
        const char* uuid;
        const char* detail;
        bool matches;
    } cases[] = {
        {"local-1", "", true},
        {"other", R"({"uuid":"local-1","bizType":"murn"})", true},
        {"other", R"({"uuid":"local-2"})", false},
        {"other", "", false},
        {"other", "{not json", false},
        {"other", R"(["local-1"])", false},
        {"other", R"({"uuid":1})", false},
    };
    for (const Case& c : cases) {
        models::UserSession s;
        s.uuid = QString::fromUtf8(c.uuid);
        s.detail = QString::fromUtf8(c.detail);
        EXPECT_EQ(velmora::_matchesVelmicId(s, QStringLiteral("local-1")), c.matches) << c.detail;
    }
}

TEST(SessionHistoryFormat, AgentColours) {
    struct Case {
        std::optional<QString> text;
        QRgb colour;
    } cases[] = {
        {std::nullopt, 0xFF2196F3},
        {QString(), 0xFF2196F3},
        {QStringLiteral("#4CAF50"), 0xFF4CAF50},
        {QStringLiteral("#804CAF50"), 0x804CAF50},
        {QStringLiteral("purple"), 0xFF2196F3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(velmora::_parseAgentColor(c.text).rgba(), c.colour)
            << c.text.value_or("-").toStdString();
    }
}

class SessionHistorySheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        framework::Clock::setFixed(kNow);
        storage = std::make_unique<velmora::SessionStorage>(QDir(dir.path()).filePath("s.db"));
        manager = std::make_unique<velmora::SessionManager>("sandbox", *storage);
    }
    void TearDown() override { framework::Clock::setFixed(std::nullopt); }
    Session stored(const QString& title, qint64 secondsAgo, bool archived = false) {
        Session s = Session::create(title);
        s.updatedAt = kNow.addSecs(-secondsAgo);
        s.isArchived = archived;
        manager->saveSession(s);
        return s;
    }

    QTemporaryDir dir;
    std::unique_ptr<velmora::SessionStorage> storage;
    std::unique_ptr<velmora::SessionManager> manager;
};

TEST_F(SessionHistorySheetTest, LocalEntriesAreTheUnarchivedSessionsNewestFirst) {
    const Session parent = stored(QStringLiteral("旧的对话"), 3 * 3600);
    stored(QStringLiteral("归档"), 60, true);
    stored(QString(), 2 * 86400);
    manager->selectSession(parent);
    framework::Clock::setFixed(kNow.addSecs(-60));
    const Session fork = manager->forkSession();
    framework::Clock::setFixed(kNow);

    QList<QString> tapped;
    SessionHistorySheet sheet(*manager, {[&](const Session& s) { tapped << s.id; }, {}, {}});
    ASSERT_EQ(sheet.entries().size(), 3);
    EXPECT_EQ(sheet.entries()[0].key, fork.id);
    EXPECT_TRUE(sheet.entries()[0].fork);
    EXPECT_TRUE(sheet.entries()[0].current);
    EXPECT_EQ(sheet.entries()[0].subtitle, QStringLiteral("0 条消息  ·  1分钟前"));
    EXPECT_EQ(sheet.entries()[1].key, parent.id);
    EXPECT_FALSE(sheet.entries()[1].current);
    EXPECT_EQ(sheet.entries()[2].title, QStringLiteral("未命名会话"));
    EXPECT_FALSE(sheet.forkButton()->isHidden());
    sheet.activate(1);
    EXPECT_EQ(tapped, QList<QString>{parent.id});
}

TEST_F(SessionHistorySheetTest, ServerModeListsInOrderAndMarksTheLocalSession) {
    const Session local = stored(QStringLiteral("本地"), 10);
    velmora::ServerSessionList list;
    models::UserSession a;
    a.uuid = QStringLiteral("server-only");
    a.title = QStringLiteral("服务器会话");
    a.createTime = kNow.addSecs(-2 * 3600).toMSecsSinceEpoch();
    models::UserSession b;
    b.uuid = QStringLiteral("different");
    b.detail = QStringLiteral(R"({"uuid":"%1"})").arg(local.id);
    b.message = QStringLiteral("最后的回答");
    list.setSessions({a, b});
    bool loading = true;
    SessionHistorySheet sheet(list, [&] { return loading; }, manager.get(), {});
    EXPECT_TRUE(sheet.isServerMode());
    EXPECT_TRUE(sheet.forkButton()->isHidden());
    ASSERT_EQ(sheet.entries().size(), 2);
    EXPECT_EQ(sheet.entries()[0].subtitle, QStringLiteral("2小时前"));
    EXPECT_FALSE(sheet.entries()[0].current);
    EXPECT_EQ(sheet.entries()[1].title, QStringLiteral("未命名会话"));
    EXPECT_EQ(sheet.entries()[1].subtitle, QStringLiteral("最后的回答"));
    EXPECT_TRUE(sheet.entries()[1].current);
    sheet.show();
    EXPECT_FALSE(sheet.list()->isVisible());
    loading = false;
    list.setSessions({});
    EXPECT_TRUE(sheet.emptyLabel()->isVisible());
}

}  // namespace

namespace {

// On the sheet's list, under the application's theme, the current session's title is in the
// primary colour and another's in the text colour.
TEST_F(SessionHistorySheetTest, TitlesDrawInTheirColoursOnTheListUnderTheTheme) {
    testing_support::AppThemeInstalled theme;
    const Session current = stored(QStringLiteral("当前的对话"), 3 * 3600);
    stored(QStringLiteral("其他对话"), 60);
    manager->selectSession(current);
    SessionHistorySheet sheet(*manager, {{}, {}, {}});
    sheet.resize(500, 600);
    sheet.show();
    sheet.list()->relayout();
    QApplication::processEvents();
    const auto& scheme = framework::AppTheme::tokens().scheme;
    const struct {
        const char* title;
        QColor colour;
    } cases[] = {{"当前的对话", scheme.primary}, {"其他对话", scheme.onSurface}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        framework::ElidedLabel* title = nullptr;
        for (auto* label : sheet.list()->findChildren<framework::ElidedLabel*>()) {
            if (label->isVisible() && label->fullText() == QString::fromUtf8(c.title))
                title = label;
        }
        ASSERT_TRUE(title);
        const QColor want =
            testing_support::blendedOver(c.colour, title->grab().toImage().pixelColor(0, 0));
        const QColor ink = testing_support::drawnInk(title);
        EXPECT_LE(testing_support::colourDistance(ink, want), 12)
            << "drawn in " << ink.name().toStdString() << ", not " << want.name().toStdString();
    }
}

}  // namespace
