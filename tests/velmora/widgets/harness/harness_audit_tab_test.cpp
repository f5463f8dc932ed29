#include "velmora/widgets/harness/widgets/harness_audit_tab.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/platform/elided_label.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/theme/app_theme.h"
#include "harness_console_fixture.h"
#include "support/app_look.h"
#include "support/drawn_ink.h"
#include "support/focus_ring.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/tab_key.h"
#include "velmora/widgets/harness/harness_settings_panel_state.h"
#include "velmora/widgets/harness/widgets/harness_settings_panel.h"

namespace {

using framework::Json;
using models::HarnessAuditLog;
using velmora::HarnessAuditTab;

HarnessAuditLog entry(qint64 id, std::optional<QString> module, const char* action) {
    HarnessAuditLog e;
    e.id = id;
    e.module = std::move(module);
    e.action = QString::fromLatin1(action);
    return e;
}

QStringList chipTexts(HarnessAuditTab& tab) {
    QStringList texts;
    for (auto* chip : tab.findChildren<QToolButton*>(QStringLiteral("auditFilterChip"))) {
        if (!chip->isHidden())
            texts << chip->text() + (chip->isChecked() ? QStringLiteral("*") : QString());
    }
    return texts;
}

QToolButton* chipWith(HarnessAuditTab& tab, int index) {
    QList<QToolButton*> shown;
    for (auto* chip : tab.findChildren<QToolButton*>(QStringLiteral("auditFilterChip"))) {
        if (!chip->isHidden()) shown << chip;
    }
    return shown.value(index);
}

TEST(HarnessAuditTabTest, ValuesReadAsOneLineWithinADepthCap) {
    EXPECT_EQ(HarnessAuditTab::valueText(Json()), QStringLiteral("null"));
    EXPECT_EQ(HarnessAuditTab::valueText(Json("文本")), QStringLiteral("文本"));
    EXPECT_EQ(HarnessAuditTab::valueText(Json::parse(R"({"a":1,"b":[true,"x",null]})")),
              QStringLiteral("{a: 1, b: [true, x, null]}"));
    Json deep = Json::array();
    for (int i = 0; i < 200; ++i) deep = Json::array({deep});
    const QString capped = HarnessAuditTab::valueText(deep);
    EXPECT_TRUE(capped.contains(QStringLiteral("…")));
    EXPECT_LT(capped.size(), 200);
}

TEST(HarnessAuditTabTest, ChipsFilterExactlyAndTheCountShowsVisibleOverTotal) {
    HarnessAuditTab tab;
    tab.show();
    models::HarnessPagedResponse<HarnessAuditLog> page;
    page.items = {entry(1, QStringLiteral("policy"), "update"),
                  entry(2, QStringLiteral("Policy"), "update"), entry(3, std::nullopt, "delete"),
                  entry(4, QStringLiteral("release"), "publish")};
    page.total = 250;
    tab.setPage(page);
    auto* count = tab.findChild<QLabel*>(QStringLiteral("auditCountChip"));
    EXPECT_EQ(count->text(), QStringLiteral("250 条"));
    EXPECT_EQ(chipTexts(tab),
              (QStringList{"POLICY", "POLICY", "RELEASE", "DELETE", "PUBLISH", "UPDATE"}))
        << "modules in text order, each value its own chip";
    QTest::mouseClick(chipWith(tab, 1), Qt::LeftButton);  // "policy"
    EXPECT_EQ(tab.moduleFilter(), QStringLiteral("policy"));
    EXPECT_EQ(tab.model()->rowCount(), 1) << "the entry without module is hidden too";
    EXPECT_EQ(count->text(), QStringLiteral("1 / 250 条"));
    EXPECT_TRUE(tab.findChild<QToolButton*>(QStringLiteral("auditClearFilters"))->isVisible());

    // A reload without the filtered value drops that filter.
    page.items = {entry(5, QStringLiteral("release"), "publish")};
    page.total.reset();
    tab.setPage(page);
    EXPECT_FALSE(tab.moduleFilter());
    EXPECT_EQ(tab.model()->rowCount(), 1);
    EXPECT_FALSE(count->isVisible()) << "no total, no chip";
    tab.setPage(std::nullopt);
    EXPECT_EQ(tab.findChild<QLabel*>(QStringLiteral("auditEmpty"))->text(),
              QStringLiteral("暂无审计日志"));
}

// A chosen chip is drawn in the secondary container colours, its outline in the secondary colour,
// at the size it had unchosen and with the focus ring; the others keep the default look. "清除过滤"
// carries the filter-off icon beside its text.
TEST(HarnessAuditTabTest, AChosenChipShowsTheSecondaryContainerAndClearingHasItsIcon) {
    const testing_support::AppThemeInstalled look;
    const auto& scheme = framework::AppTheme::tokens().scheme;
    HarnessAuditTab tab;
    tab.resize(900, 400);
    tab.show();
    tab.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tab));
    models::HarnessPagedResponse<HarnessAuditLog> page;
    page.items = {entry(1, QStringLiteral("policy"), "update"),
                  entry(2, QStringLiteral("release"), "publish")};
    tab.setPage(page);
    const QSize unchosen = chipWith(tab, 0)->size();
    QTest::mouseClick(chipWith(tab, 0), Qt::LeftButton);
    // The chips are made anew: the new ones show, the old ones go.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QToolButton* chosen = chipWith(tab, 0);
    ASSERT_TRUE(chosen && chosen->isChecked());
    EXPECT_EQ(chosen->size(), unchosen);
    const QImage picture = chosen->grab().toImage();
    const int middle = picture.height() / 2;
    EXPECT_EQ(picture.pixelColor(3, middle).name(), scheme.secondaryContainer.name());
    EXPECT_EQ(picture.pixelColor(0, middle).name(), scheme.secondary.name());
    const QColor ink = testing_support::drawnInk(chosen);
    EXPECT_LT(testing_support::colourDistance(ink, scheme.onSecondaryContainer), 60)
        << "label drawn in " << ink.name().toStdString();
    const QImage other = chipWith(tab, 1)->grab().toImage();
    EXPECT_NE(other.pixelColor(3, other.height() / 2).name(), scheme.secondaryContainer.name());
    EXPECT_TRUE(testing_support::showsFocusRing(
        chosen, testing_support::pixelsChangedByFocus(chosen, nullptr, chipWith(tab, 1))))
        << "the keyboard still shows on it";

    auto* clear = tab.findChild<QToolButton*>(QStringLiteral("auditClearFilters"));
    ASSERT_TRUE(clear->isVisible());
    EXPECT_EQ(clear->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(
        clear->icon().pixmap(16).toImage(),
        framework::kitIcon(QStringLiteral("filter_off"), scheme.primary, 16).pixmap(16).toImage());
}

// A long remark reads two lines ending in an ellipsis while its entry is shut, and whole when
// the entry is open; a short one is never cut.
TEST(HarnessAuditTabTest, ARemarkIsCutToTwoLinesWithAnEllipsisUntilItsEntryOpens) {
    HarnessAuditTab tab;
    tab.resize(900, 700);
    tab.show();
    const QString remark = QStringLiteral("<b>回滚</b> ../x 😀 ") +
                           QStringLiteral("原因很长的说明文字").repeated(40) + QString(200, u'R');
    for (const QString& text : {remark, QStringLiteral("回退到上一版本")}) {
        SCOPED_TRACE(text.left(12).toStdString());
        HarnessAuditLog e = entry(1, QStringLiteral("release"), "rollback");
        e.remark = text;
        e.after = Json::parse(R"({"status":3})");
        models::HarnessPagedResponse<HarnessAuditLog> page;
        page.items = {e};
        tab.setPage(page);
        tab.list()->relayout();
        auto* card = tab.list()->findChild<QWidget*>(QStringLiteral("auditLogCard"));
        ASSERT_TRUE(card);
        auto* shut = card->findChild<framework::ElidedLabel*>(QStringLiteral("auditRemark"));
        ASSERT_TRUE(shut);
        EXPECT_EQ(shut->maxLines(), 2);
        EXPECT_EQ(shut->shownText().endsWith(u'…'), text == remark);
        EXPECT_LE(shut->shownText().count(u'\n'), 1);
        QTest::mouseClick(card, Qt::LeftButton);
        tab.list()->relayout();
        card = tab.list()->findChild<QWidget*>(QStringLiteral("auditLogCard"));
        auto* open = card->findChild<QLabel*>(QStringLiteral("auditRemark"));
        ASSERT_TRUE(open);
        EXPECT_EQ(open->text(), text);
        EXPECT_TRUE(open->wordWrap());
        EXPECT_EQ(open->textFormat(), Qt::PlainText);
        QTest::mouseClick(card, Qt::LeftButton);
    }
}

// Every before and after line stays inside its card: a long value without breaks (a link) wraps
// and is shown whole, a long key gives way with an ellipsis, and text that looks like markup
// shows as typed.
TEST(HarnessAuditTabTest, ALongValueOrKeyWithoutBreaksStaysWholeInsideItsCard) {
    const QString url = QStringLiteral("https://files.example.test/") + QString(500, u'a') +
                        QStringLiteral("?sig=") + QString(100, u'Z');
    const struct {
        QString key;
        QString value;
        bool keyCut;
    } cases[] = {
        {QStringLiteral("downloadUrl"), url, false},
        {QStringLiteral("note"), QString(300, u'长'), false},
        {QString(400, u'k'), QStringLiteral("5"), true},
        {QStringLiteral("<b>x</b>"), QStringLiteral("<i>y</i>"), false},
    };
    HarnessAuditTab tab;
    tab.resize(900, 700);
    tab.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.left(12).toStdString());
        HarnessAuditLog e = entry(1, QStringLiteral("release"), "update");
        Json after = Json::object();
        after[c.key.toStdString()] = c.value.toStdString();
        e.after = after;
        models::HarnessPagedResponse<HarnessAuditLog> page;
        page.items = {e};
        tab.setPage(page);
        tab.list()->relayout();
        auto* card = tab.list()->findChild<QWidget*>(QStringLiteral("auditLogCard"));
        ASSERT_TRUE(card);
        QTest::mouseClick(card, Qt::LeftButton);
        // The lines take their height at the card's width, then the list measures them again.
        for (int pass = 0; pass < 3; ++pass) {
            tab.list()->relayout();
            QApplication::processEvents();
        }
        card = tab.list()->findChild<QWidget*>(QStringLiteral("auditLogCard"));
        const QList<QLabel*> lines =
            card->findChildren<QLabel*>(QStringLiteral("auditSectionLine"));
        ASSERT_EQ(lines.size(), 1);
        auto* key = card->findChild<QLabel*>(QStringLiteral("auditSectionKey"));
        for (QLabel* label : {lines[0], key}) {
            ASSERT_TRUE(label);
            const QRect at(label->mapTo(card, QPoint(0, 0)), label->size());
            EXPECT_TRUE(card->rect().contains(at)) << "past the card's edge";
            EXPECT_LE(label->minimumSizeHint().width(), label->width()) << "cut at its edge";
            EXPECT_GE(label->height(), label->sizeHint().height()) << "lines cut off below";
        }
        auto* value = qobject_cast<framework::ElidedLabel*>(lines[0]);
        ASSERT_TRUE(value);
        EXPECT_EQ(value->shownText().remove(u'\n'), c.value) << "shown whole, as typed";
        EXPECT_EQ(value->textFormat(), Qt::PlainText);
        EXPECT_EQ(value->accessibleName(), c.key + QStringLiteral(": ") + c.value);
        auto* keyText = qobject_cast<framework::ElidedLabel*>(key);
        ASSERT_TRUE(keyText);
        EXPECT_EQ(keyText->shownText().endsWith(u'…'), c.keyCut);
        QTest::mouseClick(card, Qt::LeftButton);
    }
}

// Without a mouse an entry with snapshots opens with Enter or Space on its card, which shows the
// focus ring and keeps the keyboard, and the same keys close it; one without snapshots takes no
// focus.
TEST(HarnessAuditTabTest, AnEntryOpensAndClosesFromTheKeyboard) {
    HarnessAuditTab tab;
    tab.resize(900, 700);
    tab.show();
    tab.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tab));
    HarnessAuditLog withSnapshots = entry(1, QStringLiteral("policy"), "update");
    withSnapshots.after = Json::parse(R"({"priority":5})");
    models::HarnessPagedResponse<HarnessAuditLog> page;
    page.items = {withSnapshots, entry(2, QStringLiteral("policy"), "grant")};
    tab.setPage(page);
    tab.list()->relayout();
    const auto cardOf = [&](const char* action) -> QWidget* {
        for (QWidget* card : tab.list()->findChildren<QWidget*>(QStringLiteral("auditLogCard"))) {
            auto* badge = card->findChild<QLabel*>(QStringLiteral("auditActionBadge"));
            if (card->isVisible() && badge && badge->text() == QLatin1String(action)) return card;
        }
        return nullptr;
    };
    const auto sections = [&] {
        return cardOf("UPDATE")->findChildren<QLabel*>(QStringLiteral("auditSectionTitle")).size();
    };
    ASSERT_TRUE(cardOf("GRANT"));
    EXPECT_EQ(cardOf("GRANT")->focusPolicy(), Qt::NoFocus) << "nothing to open";
    QWidget* card = cardOf("UPDATE");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->focusPolicy() & Qt::TabFocus, Qt::TabFocus) << "reached by Tab";
    EXPECT_TRUE(testing_support::showsFocusRing(card, testing_support::pixelsChangedByFocus(card)));
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        SCOPED_TRACE(int(key));
        cardOf("UPDATE")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), key);
        tab.list()->relayout();
        EXPECT_EQ(sections(), 1) << "open";
        EXPECT_EQ(QApplication::focusWidget(), cardOf("UPDATE"));
        QTest::keyClick(QApplication::focusWidget(), key);
        tab.list()->relayout();
        EXPECT_EQ(sections(), 0) << "shut again";
        EXPECT_EQ(QApplication::focusWidget(), cardOf("UPDATE"));
    }
}

// The chips are made anew on every redraw, yet Tab reads the tab as it is shown: past the chips
// to the entries, not on to the window's first control.
TEST(HarnessAuditTabTest, TabGoesFromTheChipsOnToTheEntries) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QPushButton(QStringLiteral("before"), &window);
    before->setObjectName(QStringLiteral("before"));
    column->addWidget(before);
    auto* tab = new HarnessAuditTab(&window);
    column->addWidget(tab);
    window.resize(900, 700);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    models::HarnessPagedResponse<HarnessAuditLog> page;
    for (const char* action : {"create", "update"}) {
        HarnessAuditLog e = entry(page.items.size() + 1, QStringLiteral("policy"), action);
        e.after = Json::parse(R"({"priority":5})");
        page.items.append(e);
    }
    tab->setPage(page);
    tab->list()->relayout();
    QApplication::processEvents();  // the new chips are shown
    const QStringList chipsThenEntries{"auditFilterChip", "auditFilterChip", "auditFilterChip",
                                       "auditLogCard", "auditLogCard"};
    EXPECT_EQ(testing_support::tabOrderFrom(chipWith(*tab, 0), 4), chipsThenEntries);
    QTest::keyClick(chipWith(*tab, 2), Qt::Key_Space);  // "UPDATE": the chips are made again
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the old chips
    tab->list()->relayout();
    QApplication::processEvents();
    const QStringList chipsThenEntry{"auditClearFilters", "auditFilterChip", "auditFilterChip",
                                     "auditFilterChip",   "auditLogCard",    "before"};
    EXPECT_EQ(testing_support::tabOrderFrom(
                  tab->findChild<QToolButton*>(QStringLiteral("auditClearFilters")), 5),
              chipsThenEntry);
}

class HarnessAuditScreenTest : public harness_test::HarnessConsoleTest {};

TEST_F(HarnessAuditScreenTest, AnEntryOpensToItsSnapshotsAndOneWithoutThemStaysShut) {
    velmora::HarnessSettingsPanelServices services;
    services.api = api;
    services.adminDialogs = std::make_shared<harness_test::RecordingAdminDialogs>();
    velmora::HarnessSettingsPanel panel(std::move(services));
    panel.resize(1280, 800);
    panel.show();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !panel.state()->loading(); },
                                           std::chrono::seconds(20)));
    panel.tabs()->setCurrentIndex(4);
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return !panel.state()->loading() && panel.state()->auditPage(); }));
    EXPECT_EQ(lastBody("queryHarnessGlobalAuditLogs").dump(),
              R"({"module":null,"action":null,"operatorId":null,"startTime":null,)"
              R"("endTime":null,"pageNo":1,"pageSize":100})");
    HarnessAuditTab* tab = panel.auditTab();
    tab->list()->relayout();
    const auto cardOf = [&](const char* action) -> QWidget* {
        for (QWidget* card : tab->list()->findChildren<QWidget*>(QStringLiteral("auditLogCard"))) {
            auto* badge = card->findChild<QLabel*>(QStringLiteral("auditActionBadge"));
            if (card->isVisible() && badge && badge->text() == QLatin1String(action)) return card;
        }
        return nullptr;
    };
    ASSERT_EQ(panel.state()->auditPage()->items.size(), 5)
        << panel.state()->auditPage()->total.value_or(-1);
    ASSERT_EQ(tab->model()->rowCount(), 5);
    QWidget* rollback = cardOf("ROLLBACK");
    ASSERT_TRUE(rollback) << "a JSON-text before and an empty after";
    EXPECT_FALSE(rollback->findChild<QLabel*>(QStringLiteral("auditExpandIcon")));
    QTest::mouseClick(rollback, Qt::LeftButton);
    tab->list()->relayout();
    EXPECT_TRUE(
        cardOf("ROLLBACK")->findChildren<QLabel*>(QStringLiteral("auditSectionTitle")).isEmpty());

    QWidget* update = cardOf("UPDATE");
    ASSERT_TRUE(update);
    EXPECT_EQ(update->findChild<QLabel*>(QStringLiteral("auditOperator"))->text(),
              QStringLiteral("演示管理员"));
    QTest::mouseClick(update, Qt::LeftButton);
    tab->list()->relayout();
    update = cardOf("UPDATE");
    QStringList titles;
    for (auto* t : update->findChildren<QLabel*>(QStringLiteral("auditSectionTitle"))) {
        titles << t->text();
    }
    EXPECT_EQ(titles, (QStringList{"Before", "After"}));
    QStringList lines;
    for (auto* l : update->findChildren<QLabel*>(QStringLiteral("auditSectionLine"))) {
        lines << l->accessibleName();
    }
    EXPECT_TRUE(lines.contains(QStringLiteral(R"(contentJson: {"allow":["fs","bash"]})")))
        << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("priority: 5")));

    QWidget* create = cardOf("CREATE");
    ASSERT_TRUE(create);
    QTest::mouseClick(create, Qt::LeftButton);
    tab->list()->relayout();
    titles.clear();
    for (auto* t : cardOf("CREATE")->findChildren<QLabel*>(QStringLiteral("auditSectionTitle"))) {
        titles << t->text();
    }
    EXPECT_EQ(titles, QStringList{"After"}) << "only an after block";
}

}  // namespace
