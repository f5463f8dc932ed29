#include "velmora/widgets/harness/widgets/harness_settings_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <optional>

#include "devserver/http_types.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/theme/app_theme.h"
#include "harness_console_fixture.h"
#include "models/api/harness_api.h"
#include "support/drawn_ink.h"
#include "support/focus_ring.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/toast_recorder.h"
#include "velmora/widgets/harness/harness_dialog.h"
#include "velmora/widgets/harness/harness_dimension_pickers.h"
#include "velmora/widgets/harness/harness_settings_panel_state.h"
#include "velmora/widgets/harness/widgets/harness_audit_tab.h"
#include "velmora/widgets/harness/widgets/harness_observability_tab.h"
#include "velmora/widgets/harness/widgets/harness_package_registry_tab.h"
#include "velmora/widgets/harness/widgets/harness_release_center_tab.h"

namespace {

using testing_support::waitUntil;
using velmora::HarnessSettingsPanel;

class HarnessSettingsPanelTest : public harness_test::HarnessConsoleTest {
protected:
    std::unique_ptr<HarnessSettingsPanel> open(int languageType = 9) {
        velmora::HarnessSettingsPanelServices services;
        services.api = api;
        services.adminDialogs = dialogs;
        services.initialProduct = 1;
        services.initialLanguageType = languageType;
        services.push = [this](const QString& path, const QVariantMap& extra) {
            pushes.append({path, extra});
        };
        services.back = [this] { ++backs; };
        auto panel = std::make_unique<HarnessSettingsPanel>(std::move(services));
        panel->resize(1280, 800);
        panel->show();
        return panel;
    }

    static bool idle(HarnessSettingsPanel& panel) { return !panel.state()->loading(); }

    template <class T = QDialog>
    static T* dialogNamed(QWidget& panel, const char* name) {
        T* found = nullptr;
        // A dialog after a whole clone run waits long on a slow (sanitized) build.
        waitUntil(
            [&] {
                // Closed dialogs of that name linger until their deferred deletion.
                for (T* d : panel.findChildren<T*>(QString::fromLatin1(name))) {
                    if (d->isVisible()) found = d;
                }
                return found != nullptr;
            },
            std::chrono::seconds(60));
        return found;
    }

    static QList<QWidget*> cards(HarnessSettingsPanel& panel) {
        QList<QWidget*> shown;
        for (QWidget* w : panel.releaseCenterTab()->list()->findChildren<QWidget*>(
                 QStringLiteral("releaseCard"))) {
            if (w->isVisible()) shown.append(w);
        }
        return shown;
    }

    static QWidget* cardWithVersion(HarnessSettingsPanel& panel, const QString& version) {
        for (QWidget* card : cards(panel)) {
            if (card->findChild<QLabel*>(QStringLiteral("releaseVersion"))->text() == version) {
                return card;
            }
        }
        return nullptr;
    }

    void openReleaseCentre(HarnessSettingsPanel& panel) {
        ASSERT_TRUE(waitUntil([&] { return idle(panel); }, std::chrono::seconds(20)));
        panel.tabs()->setCurrentIndex(1);
        ASSERT_TRUE(waitUntil([&] { return idle(panel) && panel.state()->releasePage(); }));
        panel.releaseCenterTab()->list()->relayout();
    }

    std::shared_ptr<harness_test::RecordingAdminDialogs> dialogs =
        std::make_shared<harness_test::RecordingAdminDialogs>();
    QList<std::pair<QString, QVariantMap>> pushes;
    int backs = 0;
};

TEST_F(HarnessSettingsPanelTest, OpensOnTheOverviewAndARowOpensItsDetailInTheConsoleLanguage) {
    auto panel = open(25);
    EXPECT_EQ(panel->tabs()->count(), 6);
    EXPECT_EQ(panel->tabs()->tabText(0), QStringLiteral("全局概览"));
    EXPECT_EQ(panel->tabs()->tabText(5), QStringLiteral("包管理"));
    EXPECT_TRUE(panel->state()->loading()) << "the overview loads at once";
    ASSERT_TRUE(waitUntil([&] { return idle(*panel); }, std::chrono::seconds(20)));
    EXPECT_EQ(panel->state()->overviewPairsLoaded(), 9);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int cloneButtons = 0;
    for (auto* b : panel->findChildren<QPushButton*>(QStringLiteral("overviewCloneButton"))) {
        cloneButtons += b->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(cloneButtons, 1) << "redraws leave no stray button behind";
    QStringList stats;
    for (QWidget* card : panel->findChildren<QWidget*>(QStringLiteral("overviewStat"))) {
        stats << card->property("title").toString() + u'=' +
                     card->findChild<QLabel*>(QStringLiteral("overviewStatValue"))->text();
    }
    EXPECT_TRUE(stats.contains(QStringLiteral("组合总数=36"))) << stats.join(u',').toStdString();
    EXPECT_TRUE(stats.contains(QStringLiteral("未配置=12")));
    EXPECT_TRUE(stats.contains(QStringLiteral("风险组合=4")));
    QWidget* row = nullptr;
    for (QWidget* card : panel->findChildren<QWidget*>(QStringLiteral("overviewRowCard"))) {
        if (card->findChild<QLabel*>(QStringLiteral("overviewRowTitle"))->text() ==
            QStringLiteral("教学 / velmora / mobile / lite")) {
            row = card;
        }
    }
    ASSERT_TRUE(row);
    EXPECT_EQ(row->property("health").toString(), QStringLiteral("risk"));
    const QMap<QString, QString> healthLabels{
        {QStringLiteral("risk"), QStringLiteral("风险")},
        {QStringLiteral("warning"), QStringLiteral("警告")},
        {QStringLiteral("unconfigured"), QStringLiteral("未配置")},
        {QStringLiteral("good"), QStringLiteral("良好")}};
    for (QWidget* card : panel->findChildren<QWidget*>(QStringLiteral("overviewRowCard"))) {
        EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("overviewRowHealth"))->text(),
                  healthLabels.value(card->property("health").toString()));
    }
    QTest::mouseClick(row, Qt::LeftButton);
    ASSERT_EQ(pushes.size(), 1);
    EXPECT_EQ(pushes[0].first, QStringLiteral("/harness/detail"));
    EXPECT_EQ(pushes[0].second,
              (QVariantMap{{QStringLiteral("product"), 2},
                           {QStringLiteral("layer"), QStringLiteral("velmora")},
                           {QStringLiteral("clientPlatform"), QStringLiteral("mobile")},
                           {QStringLiteral("executionProfile"), QStringLiteral("lite")},
                           {QStringLiteral("languageType"), 25}}));
    QTest::mouseClick(panel->findChild<QToolButton*>(QStringLiteral("harnessBack")),
                      Qt::LeftButton);
    EXPECT_EQ(backs, 1);
}

TEST_F(HarnessSettingsPanelTest, ReleaseCardsOfferTheActionsOfTheirStatus) {
    auto panel = open();
    openReleaseCentre(*panel);
    ASSERT_EQ(cards(*panel).size(), 2);
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("releaseCountChip"))->text(),
              QStringLiteral("2 条"));
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("releaseContextLine"))->text(),
              QStringLiteral("当前查看：科研 · velmora · desktop · full · res"));
    QWidget* draft = cardWithVersion(*panel, QStringLiteral("2026.02.1-draft"));
    QWidget* published = cardWithVersion(*panel, QStringLiteral("2026.01.1"));
    ASSERT_TRUE(draft && published);
    const auto button = [](QWidget* card, const char* name) {
        return card->findChild<QPushButton*>(QString::fromLatin1(name));
    };
    EXPECT_TRUE(button(draft, "releasePublishButton")->isVisible());
    EXPECT_FALSE(button(draft, "releaseRollbackButton")->isVisible());
    EXPECT_FALSE(button(published, "releasePublishButton")->isVisible());
    EXPECT_TRUE(button(published, "releaseRollbackButton")->isVisible());
    QTest::mouseClick(button(draft, "releaseDetailButton"), Qt::LeftButton);
    ASSERT_EQ(pushes.size(), 1);
    EXPECT_EQ(pushes[0].second.value(QStringLiteral("languageType")), 9);
}

// Under the application's style sheet, which paints frames' backgrounds itself, each card
// still shows its status colour down its left edge.
TEST_F(HarnessSettingsPanelTest, ReleaseCardsShowTheirStatusColourDownTheLeftEdge) {
    framework::AppTheme::instance().install(framework::Brightness::Light);
    auto panel = open();
    openReleaseCentre(*panel);
    const std::pair<const char*, qint64> releases[] = {{"2026.02.1-draft", 1}, {"2026.01.1", 2}};
    for (const auto& [version, status] : releases) {
        QWidget* card = cardWithVersion(*panel, QString::fromLatin1(version));
        ASSERT_TRUE(card) << version;
        const QWidget* stripe = card->findChild<QWidget*>(QStringLiteral("releaseStripe"));
        ASSERT_TRUE(stripe) << version;
        const QImage picture = card->grab().toImage();
        const QPoint middle = stripe->geometry().center();
        EXPECT_EQ(picture.pixelColor(middle), velmora::harnessReleaseStatusColour(status))
            << version;
    }
}

using testing_support::colourDistance;
using testing_support::drawnInk;

// Under the application's style sheet, which replaces a label's palette, the console's coloured
// texts keep their colours: the audit's red "Before" and green "After", its muted operator and
// time, and the operations' failure and success texts.
TEST_F(HarnessSettingsPanelTest, ColouredTextsKeepTheirColoursUnderTheAppStyleSheet) {
    framework::AppTheme::instance().install(framework::Brightness::Light);
    const auto& t = framework::AppTheme::tokens();
    auto panel = open();
    ASSERT_TRUE(waitUntil([&] { return idle(*panel); }, std::chrono::seconds(20)));
    // Checked while shown: the lists rebuild their rows' content when they bind them again.
    const auto expectInk = [&](const QString& name, QWidget* widget, const QColor& colour) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(widget);
        widget->ensurePolished();
        EXPECT_EQ(widget->palette().color(widget->foregroundRole()).name(), colour.name());
        const QColor ink = drawnInk(widget);
        EXPECT_LT(colourDistance(ink, colour), colourDistance(ink, t.textColor))
            << "drawn in " << ink.name().toStdString();
    };

    panel->tabs()->setCurrentIndex(3);
    ASSERT_TRUE(waitUntil([&] { return idle(*panel) && panel->state()->operationPage(); }));
    auto* observability = panel->observabilityTab();
    observability->logList()->relayout();
    QSet<QString> statuses;
    for (QWidget* card :
         observability->logList()->findChildren<QWidget*>(QStringLiteral("operationLogCard"))) {
        if (!card->isVisible()) continue;
        auto* status = card->findChild<QLabel*>(QStringLiteral("operationLogStatus"));
        statuses.insert(status->text());
        expectInk(status->text(), status, status->text() == u"失败" ? t.scheme.error : t.kit.green);
    }
    EXPECT_EQ(statuses, (QSet<QString>{QStringLiteral("失败"), QStringLiteral("成功")}));

    panel->tabs()->setCurrentIndex(4);
    ASSERT_TRUE(waitUntil([&] { return idle(*panel) && panel->state()->auditPage(); }));
    auto* audit = panel->auditTab();
    audit->list()->relayout();
    const auto updateCard = [&]() -> QWidget* {
        for (QWidget* card :
             audit->list()->findChildren<QWidget*>(QStringLiteral("auditLogCard"))) {
            auto* badge = card->findChild<QLabel*>(QStringLiteral("auditActionBadge"));
            if (card->isVisible() && badge && badge->text() == u"UPDATE") return card;
        }
        return nullptr;
    };
    ASSERT_TRUE(updateCard());
    QTest::mouseClick(updateCard(), Qt::LeftButton);
    // The opened card's lines take their height, then the list measures them again.
    for (int pass = 0; pass < 3; ++pass) {
        audit->list()->relayout();
        QApplication::processEvents();
    }
    QWidget* update = updateCard();
    ASSERT_TRUE(update);
    const QList<QLabel*> titles =
        update->findChildren<QLabel*>(QStringLiteral("auditSectionTitle"));
    ASSERT_EQ(titles.size(), 2);
    expectInk(titles[0]->text(), titles[0], QColor(0xD3, 0x2F, 0x2F));
    expectInk(titles[1]->text(), titles[1], QColor(0x38, 0x8E, 0x3C));
    expectInk(QStringLiteral("operator"),
              update->findChild<QLabel*>(QStringLiteral("auditOperator")),
              t.scheme.onSurfaceVariant);
    expectInk(QStringLiteral("time"), update->findChild<QLabel*>(QStringLiteral("auditTime")),
              t.scheme.outline);
}

// Each tab's actions keep to the right end of the bar at their own widths, however wide the
// widest tab's actions are: "全量刷新" keeps its text beside a plain icon, and a lone refresh
// icon sits at the end.
TEST_F(HarnessSettingsPanelTest, EachTabsActionsKeepToTheRightAtTheirOwnWidths) {
    auto panel = open();
    ASSERT_TRUE(waitUntil([&] { return idle(*panel); }, std::chrono::seconds(20)));
    QWidget* bar = panel->findChild<QWidget*>(QStringLiteral("harnessAppBar"));
    for (const int tab : {0, 2, 4}) {
        SCOPED_TRACE(tab);
        panel->tabs()->setCurrentIndex(tab);
        ASSERT_TRUE(waitUntil([&] { return idle(*panel); }, std::chrono::seconds(20)));
        QApplication::processEvents();
        QAbstractButton* refresh = nullptr;
        for (auto* b : bar->findChildren<QAbstractButton*>(QStringLiteral("harnessRefresh"))) {
            if (b->isVisible()) refresh = b;
        }
        ASSERT_TRUE(refresh);
        EXPECT_EQ(refresh->width(), refresh->sizeHint().width());
        const int right = refresh->mapTo(bar, QPoint(refresh->width(), 0)).x();
        EXPECT_GE(right, bar->width() - bar->layout()->contentsMargins().right() - 1);
        EXPECT_EQ(refresh->text(), tab == 0 ? QStringLiteral("全量刷新") : QString());
    }
}

// Under the application's theme every button of every tab shows where Tab put the focus.
TEST_F(HarnessSettingsPanelTest, EveryButtonOfEachTabShowsAFocusRingUnderTheTheme) {
    framework::AppTheme::instance().install(framework::Brightness::Light);
    auto panel = open();
    panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    ASSERT_TRUE(waitUntil([&] { return idle(*panel); }, std::chrono::seconds(20)));
    for (int tab = 0; tab < panel->tabs()->count(); ++tab) {
        SCOPED_TRACE(panel->tabs()->tabText(tab).toStdString());
        panel->tabs()->setCurrentIndex(tab);
        ASSERT_TRUE(waitUntil([&] { return idle(*panel); }, std::chrono::seconds(20)));
        for (auto* list : panel->findChildren<framework::VirtualListView*>()) list->relayout();
        QApplication::processEvents();
        EXPECT_EQ(testing_support::buttonsShowingNoFocus(panel.get()), QStringList());
    }
}

// Under the application's theme Left and Right move between the tabs once a tab was clicked, as
// once Tab reached the bar.
TEST_F(HarnessSettingsPanelTest, ArrowsMoveBetweenTabsAfterAClickAsAfterTab) {
    framework::AppTheme::instance().install(framework::Brightness::Light);
    auto panel = open();
    panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    ASSERT_TRUE(waitUntil([&] { return idle(*panel); }, std::chrono::seconds(20)));
    QTabBar* bar = panel->tabs()->tabBar();
    for (const bool click : {true, false}) {
        SCOPED_TRACE(click ? "click" : "tab");
        panel->tabs()->setCurrentIndex(0);
        panel->findChild<QToolButton*>()->setFocus(Qt::OtherFocusReason);
        if (click) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        } else {
            bar->setFocus(Qt::TabFocusReason);
            panel->tabs()->setCurrentIndex(1);
        }
        ASSERT_EQ(panel->tabs()->currentIndex(), 1);
        ASSERT_TRUE(waitUntil([&] { return idle(*panel); }, std::chrono::seconds(20)));
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        EXPECT_EQ(panel->tabs()->currentIndex(), 2);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        EXPECT_EQ(panel->tabs()->currentIndex(), 1);
        EXPECT_EQ(QApplication::focusWidget(), bar);
        ASSERT_TRUE(waitUntil([&] { return idle(*panel); }, std::chrono::seconds(20)));
    }
}

TEST_F(HarnessSettingsPanelTest, ANewDraftShowsAtOnceAndAGrayPublishReloadsTheList) {
    auto panel = open();
    openReleaseCentre(*panel);
    testing_support::ToastRecorder toasts;
    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("harnessNewDraft")),
                      Qt::LeftButton);
    QDialog* draftDialog = dialogNamed(*panel, "newReleaseDraftDialog");
    ASSERT_TRUE(draftDialog);
    QTest::keyClick(draftDialog, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return cards(*panel).size() == 3 && idle(*panel); }));
    EXPECT_TRUE(toasts.toasts.contains(QStringLiteral("草稿已创建")));
    const framework::Json draft = lastBody("saveHarnessGlobalRelease");
    EXPECT_FALSE(draft.contains("id"));
    EXPECT_EQ(draft["status"], 1);
    EXPECT_EQ(draft["releaseChannel"], "stable");
    EXPECT_EQ(draft["channel"], "stable");
    EXPECT_TRUE(draft["manifest"].is_null() && draft["manifestVersion"].is_null());

    panel->releaseCenterTab()->list()->relayout();
    QWidget* card = cardWithVersion(*panel, QStringLiteral("2026.02.1-draft"));
    ASSERT_TRUE(card);
    QTest::mouseClick(card->findChild<QPushButton*>(QStringLiteral("releasePublishButton")),
                      Qt::LeftButton);
    QDialog* publish = dialogNamed(*panel, "publishDialog");
    ASSERT_TRUE(publish);
    publish->findChild<QRadioButton*>(QStringLiteral("publishGray"))->click();
    QApplication::processEvents();
    // The gray options grow the box; the layer still covers the whole window, box in its middle.
    EXPECT_EQ(publish->geometry(), panel->rect());
    auto* box = static_cast<framework::CommonAlertDialog*>(publish)->panel();
    EXPECT_GE(box->height(), box->sizeHint().height());
    EXPECT_NEAR(box->geometry().center().y(), panel->rect().center().y(), 2);
    QTest::keyClick(publish, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return toasts.toasts.contains(QStringLiteral("发布成功")); }));
    const framework::Json sent = lastBody("publishHarnessGlobalRelease");
    EXPECT_EQ(sent["publishMode"], "gray");
    EXPECT_EQ(sent["grayPercent"], 20);
    EXPECT_TRUE(sent["grayDeviceTagExpr"].is_null());
    EXPECT_TRUE(sent["effectiveAt"].is_null());
    ASSERT_TRUE(waitUntil([&] {
        if (!idle(*panel) || !panel->state()->releasePage()) return false;
        int published = 0;
        for (const auto& r : panel->state()->releasePage()->items) published += r.status == 2;
        return published == 2;
    })) << "the list reloads after a publish";
}

TEST_F(HarnessSettingsPanelTest, RefusedPublishesShowTheReleaseErrorText) {
    const struct {
        bool administrator;
        const char* fault;
        const char* toast;
    } cases[] = {
        {true, "HARNESS_RELEASE_PREFLIGHT_FAILED", "发布失败：发布前校验未通过"},
        {false, nullptr, "操作失败：无权修改 Harness 配置"},
    };
    for (const auto& c : cases) {
        if (c.fault) failWith("publishHarnessGlobalRelease", QString::fromLatin1(c.fault), 0, 1);
        if (!c.administrator) loginResearcher();
        auto panel = open();
        openReleaseCentre(*panel);
        testing_support::ToastRecorder toasts;
        QWidget* card = cardWithVersion(*panel, QStringLiteral("2026.02.1-draft"));
        ASSERT_TRUE(card);
        QTest::mouseClick(card->findChild<QPushButton*>(QStringLiteral("releasePublishButton")),
                          Qt::LeftButton);
        QDialog* publish = dialogNamed(*panel, "publishDialog");
        ASSERT_TRUE(publish);
        QTest::keyClick(publish, Qt::Key_Return);
        EXPECT_TRUE(waitUntil([&] { return !toasts.toasts.isEmpty(); }));
        EXPECT_EQ(toasts.toasts, QStringList{QString::fromUtf8(c.toast)});
        EXPECT_TRUE(lastBody("publishHarnessGlobalRelease")["grayPercent"].is_null())
            << "a full publish sends no share";
    }
}

// The server decides the status of the release it stores: a new draft is toasted as created only
// when the release it answers with reads as a draft, a publish as done only when it reads as
// published; any other answer shows the status it carries and leaves the list as it was.
TEST_F(HarnessSettingsPanelTest, DraftsAndPublishesAreToastedOnlyWhenTheAnsweredReleaseSaysSo) {
    auto panel = open();
    openReleaseCentre(*panel);
    testing_support::ToastRecorder toasts;
    struct Case {
        std::optional<QByteArray> reply;  // none: the stand-in's own answer
        QString drafted;
        QString published;
    };
    const QString notDraft = QStringLiteral("创建失败: 服务端未创建草稿");
    const QString notPublished = QStringLiteral("发布失败：服务端未发布此版本");
    const Case cases[] = {
        {R"({"code":200,"errorMsg":null,"data":{"id":41,"status":1}})",
         QStringLiteral("草稿已创建"), notPublished + QStringLiteral("（草稿）")},
        {R"({"code":200,"errorMsg":null,"data":{"id":41,"status":2}})",
         notDraft + QStringLiteral("（已发布）"), QStringLiteral("发布成功")},
        {R"({"code":200,"errorMsg":null,"data":{"id":41,"status":3}})",
         notDraft + QStringLiteral("（已回滚）"), notPublished + QStringLiteral("（已回滚）")},
        {R"({"code":200,"errorMsg":null,"data":{}})", notDraft + QStringLiteral("（状态：-）"),
         notPublished + QStringLiteral("（状态：-）")},
        {R"({"code":200,"errorMsg":null,"data":null})", QStringLiteral("创建失败: data is null"),
         QStringLiteral("操作失败：data is null")},
        {R"({"code":500,"errorMsg":"HARNESS_RELEASE_NOT_FOUND","data":null})",
         QStringLiteral("创建失败: HARNESS_RELEASE_NOT_FOUND"),
         QStringLiteral("发布失败：发布记录不存在")},
        // Last: it stores a new draft and publishes the context's draft.
        {std::nullopt, QStringLiteral("草稿已创建"), QStringLiteral("发布成功")},
    };
    const auto answerNextWith = [this](const char* name, const std::optional<QByteArray>& reply) {
        if (!reply) return;
        devserver::Fault answer;
        answer.body = *reply;
        server->injectFault(QStringLiteral("/workbench/") + name, answer);
    };
    // The toast the action ends with, and whether the release list was loaded again after it.
    const auto toastOf = [&](const std::function<void()>& act) -> std::pair<QString, bool> {
        const qsizetype shown = toasts.toasts.size();
        const qsizetype loads = requestCount("queryHarnessGlobalReleases");
        act();
        if (!waitUntil([&] { return toasts.toasts.size() > shown; })) return {};
        // A reload follows its toast at once; the next action waits for it to end.
        QCoreApplication::processEvents();
        EXPECT_TRUE(waitUntil([&] { return idle(*panel); }));
        panel->releaseCenterTab()->list()->relayout();
        return {toasts.toasts.last(), requestCount("queryHarnessGlobalReleases") > loads};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.value_or("the stand-in's answer").toStdString());
        answerNextWith("saveHarnessGlobalRelease", c.reply);
        const auto [drafted, draftReloaded] = toastOf([&] {
            QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("harnessNewDraft")),
                              Qt::LeftButton);
            QDialog* dialog = dialogNamed(*panel, "newReleaseDraftDialog");
            ASSERT_TRUE(dialog);
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        EXPECT_EQ(drafted, c.drafted);
        EXPECT_EQ(draftReloaded, c.drafted == QStringLiteral("草稿已创建"));

        answerNextWith("publishHarnessGlobalRelease", c.reply);
        const auto [published, publishReloaded] = toastOf([&] {
            QWidget* card = cardWithVersion(*panel, QStringLiteral("2026.02.1-draft"));
            ASSERT_TRUE(card) << "the stand-in keeps the context's draft";
            auto* publish = card->findChild<QPushButton*>(QStringLiteral("releasePublishButton"));
            ASSERT_TRUE(waitUntil([&] { return publish->isEnabled(); }));
            QTest::mouseClick(publish, Qt::LeftButton);
            QDialog* dialog = dialogNamed(*panel, "publishDialog");
            ASSERT_TRUE(dialog);
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        EXPECT_EQ(published, c.published);
        EXPECT_EQ(publishReloaded, c.published == QStringLiteral("发布成功"));
    }
}

TEST_F(HarnessSettingsPanelTest, RollbackNeedsAReasonAndFallsBackToTheAutomaticTarget) {
    auto panel = open();
    openReleaseCentre(*panel);
    testing_support::ToastRecorder toasts;
    const auto start = [&]() -> QDialog* {
        QWidget* card = cardWithVersion(*panel, QStringLiteral("2026.01.1"));
        if (!card) return nullptr;
        QTest::mouseClick(card->findChild<QPushButton*>(QStringLiteral("releaseRollbackButton")),
                          Qt::LeftButton);
        return dialogNamed(*panel, "rollbackDialog");
    };
    QDialog* first = start();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->findChild<QLabel*>(QStringLiteral("rollbackAutomaticNote")))
        << "the release is its context's only published one";
    first->findChild<QPlainTextEdit*>(QStringLiteral("rollbackReason"))->setPlainText("   ");
    static_cast<velmora::HarnessDialog*>(first)->applyButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !toasts.toasts.isEmpty(); }));
    EXPECT_EQ(toasts.toasts, QStringList{QStringLiteral("回滚原因不能为空")});
    EXPECT_EQ(requestCount("rollbackHarnessGlobalRelease"), 0);

    QDialog* second = start();
    ASSERT_TRUE(second);
    second->findChild<QPlainTextEdit*>(QStringLiteral("rollbackReason"))
        ->setPlainText(QStringLiteral(" 回退测试 "));
    static_cast<velmora::HarnessDialog*>(second)->applyButton()->click();
    ASSERT_TRUE(waitUntil([&] { return toasts.toasts.contains(QStringLiteral("回滚已触发")); }));
    const framework::Json sent = lastBody("rollbackHarnessGlobalRelease");
    EXPECT_FALSE(sent.contains("targetReleaseId"));
    EXPECT_EQ(sent["reason"], "回退测试");
}

TEST_F(HarnessSettingsPanelTest, PreflightWaitsForThePackageListsAndSuiteImportGoesToItsDialogs) {
    auto panel = open();
    openReleaseCentre(*panel);
    testing_support::ToastRecorder toasts;
    QTest::mouseClick(panel->findChild<QToolButton*>(QStringLiteral("harnessPreflightIcon")),
                      Qt::LeftButton);
    EXPECT_EQ(toasts.toasts,
              QStringList{QStringLiteral("包注册表数据未加载，请先切换到「包管理」Tab。")});
    EXPECT_EQ(panel->tabs()->currentIndex(), 5);
    EXPECT_TRUE(dialogs->preflights.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return idle(*panel); }));
    auto* import = panel->findChild<QPushButton*>(QStringLiteral("harnessSuiteImport"));
    ASSERT_TRUE(import->isVisible());
    QTest::mouseClick(import, Qt::LeftButton);
    ASSERT_EQ(dialogs->imports.size(), 1);
    EXPECT_EQ(dialogs->imports[0],
              (QVariantMap{{QStringLiteral("layer"), QStringLiteral("velmora")},
                           {QStringLiteral("product"), 1}}));
    EXPECT_EQ(panel->findChild<QToolButton*>(QStringLiteral("harnessStatusFilter"))->text(),
              QStringLiteral("全部状态"));
}

TEST_F(HarnessSettingsPanelTest, CloningRunsAfterItsDryRunAndReportsOnTheOverview) {
    auto panel = open();
    ASSERT_TRUE(waitUntil([&] { return idle(*panel); }, std::chrono::seconds(20)));
    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("overviewCloneButton")),
                      Qt::LeftButton);
    auto* dialog = dialogNamed<velmora::HarnessDialog>(*panel, "cloneLanguageDialog");
    ASSERT_TRUE(dialog);
    const QList<QComboBox*> languages = dialog->findChildren<QComboBox*>();
    ASSERT_EQ(languages.size(), 2);
    EXPECT_EQ(languages[0]->currentText(), QStringLiteral("res"));
    EXPECT_EQ(languages[1]->currentText(), QStringLiteral("zh")) << "the first other type";
    auto* dryRun = dialog->findChild<QPushButton*>(QStringLiteral("cloneDryRunButton"));
    auto* warning = dialog->findChild<QLabel*>(QStringLiteral("cloneSameWarning"));
    const auto pick = [](QComboBox* box, int type) {
        const int index = box->findData(type);
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    };
    pick(languages[1], 9);
    EXPECT_FALSE(dryRun->isEnabled());
    EXPECT_TRUE(warning->isVisible());
    EXPECT_FALSE(dialog->applyButton()->isEnabled());
    // A dry run of a pair left while it ran shows nothing for the pair chosen since.
    server->queueDelays(QStringLiteral("/workbench/queryHarnessGlobalPolicies"), {600});
    pick(languages[1], 4);
    dryRun->click();
    EXPECT_FALSE(dryRun->isEnabled());
    pick(languages[1], 3);
    ASSERT_TRUE(waitUntil([&] { return dryRun->isEnabled(); }, std::chrono::seconds(90)));
    EXPECT_FALSE(dialog->applyButton()->isEnabled());
    for (auto* label : dialog->findChildren<QLabel*>(QStringLiteral("cloneCount"))) {
        EXPECT_FALSE(label->isVisible()) << label->text().toStdString();
    }
    EXPECT_FALSE(warning->isVisible());
    EXPECT_FALSE(dialog->applyButton()->isEnabled()) << "only after a dry run";
    dryRun->click();
    // A dry run reads every pair one after another: a sanitized run on a loaded machine is slow.
    ASSERT_TRUE(
        waitUntil([&] { return dialog->applyButton()->isEnabled(); }, std::chrono::seconds(90)));
    QStringList counts;
    for (auto* label : dialog->findChildren<QLabel*>(QStringLiteral("cloneCount"))) {
        if (label->isVisible()) counts << label->text();
    }
    EXPECT_EQ(counts, (QStringList{"9 条", "0 条", "1 条", "0 条"}));
    EXPECT_EQ(requestCount("saveHarnessGlobalPolicy"), 0);
    dialog->applyButton()->click();
    EXPECT_TRUE(waitUntil(
        [&] { return panel->findChild<QLabel*>(QStringLiteral("overviewCloneText")) != nullptr; },
        std::chrono::seconds(90)))
        << "the overview shows the run's progress";
    auto* result = dialogNamed<velmora::HarnessDialog>(*panel, "cloneResultDialog");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->windowTitle(), QStringLiteral("克隆完成  res → law"));
    QStringList reported;
    for (auto* label : result->findChildren<QLabel*>(QStringLiteral("cloneCount"))) {
        reported << label->text();
    }
    EXPECT_EQ(reported, (QStringList{"9 条", "0 条", "1 条", "0 条"}));
    EXPECT_FALSE(panel->state()->cloneProgress().active);
    EXPECT_EQ(panel->findChild<QPushButton*>(QStringLiteral("overviewCloneButton")) != nullptr,
              true);
    QTest::keyClick(result, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return !result->isVisible(); }));
}

TEST_F(HarnessSettingsPanelTest, ClosingTheCloneDialogStopsItsDryRunAfterThePairItReads) {
    auto panel = open();
    ASSERT_TRUE(waitUntil([&] { return idle(*panel); }, std::chrono::seconds(20)));
    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("overviewCloneButton")),
                      Qt::LeftButton);
    auto* dialog = dialogNamed<velmora::HarnessDialog>(*panel, "cloneLanguageDialog");
    ASSERT_TRUE(dialog);
    const QList<QComboBox*> languages = dialog->findChildren<QComboBox*>();
    ASSERT_EQ(languages.size(), 2);
    const int index = languages[1]->findData(4);
    languages[1]->setCurrentIndex(index);
    Q_EMIT languages[1]->activated(index);
    const qsizetype before = requestCount("queryHarnessGlobalPolicies");
    server->queueDelays(QStringLiteral("/workbench/queryHarnessGlobalPolicies"), {600});
    dialog->findChild<QPushButton*>(QStringLiteral("cloneDryRunButton"))->click();
    const QPointer<velmora::HarnessDialog> closing(dialog);
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return closing.isNull(); }));
    // The pair under way finishes its reads (three policy types, source and target each);
    // a dry run left running would read all twelve pairs.
    QTest::qWait(2000);
    EXPECT_LE(requestCount("queryHarnessGlobalPolicies") - before, 6);
}

TEST_F(HarnessSettingsPanelTest, PackageChipTexts) {
    EXPECT_EQ(HarnessSettingsPanel::packageStatusChipText(1), QStringLiteral("启用"));
    EXPECT_EQ(HarnessSettingsPanel::packageStatusChipText(0), QStringLiteral("禁用"));
    EXPECT_EQ(HarnessSettingsPanel::packageStatusChipText(7), QStringLiteral("禁用"));
    EXPECT_EQ(HarnessSettingsPanel::packageGroupChipText(std::nullopt), QStringLiteral("全部组别"));
    EXPECT_EQ(HarnessSettingsPanel::packageGroupChipText(QStringLiteral("consumer")),
              QStringLiteral("个人守护"));
    EXPECT_EQ(HarnessSettingsPanel::packageGroupChipText(QStringLiteral("oncology")),
              QStringLiteral("oncology"));
}

TEST_F(HarnessSettingsPanelTest, AProductChosenOnTheObservabilityTabHoldsForTheReleaseCentre) {
    auto panel = open();
    ASSERT_TRUE(waitUntil([&] { return idle(*panel); }, std::chrono::seconds(20)));
    panel->tabs()->setCurrentIndex(3);
    ASSERT_TRUE(waitUntil([&] { return idle(*panel); }));
    velmora::DimensionContextChip* product = nullptr;
    for (auto* chip : panel->findChildren<velmora::DimensionContextChip*>()) {
        if (chip->isVisible() && chip->current() == QVariant(1)) product = chip;
    }
    ASSERT_TRUE(product);
    EXPECT_EQ(product->text(), QStringLiteral("科研"));
    QTest::mouseClick(product, Qt::LeftButton);
    QDialog* picker = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (auto* d : panel->findChildren<QDialog*>()) {
            if (d->isVisible()) picker = d;
        }
        return picker != nullptr;
    }));
    QList<QRadioButton*> rows = picker->findChildren<QRadioButton*>();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[3]->text(), QStringLiteral("咨询"));
    rows[1]->click();
    QTest::keyClick(picker, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return panel->state()->product() == 2; }));
    panel->tabs()->setCurrentIndex(1);
    ASSERT_TRUE(waitUntil([&] { return idle(*panel); }));
    EXPECT_TRUE(panel->findChild<QLabel*>(QStringLiteral("releaseContextLine"))
                    ->text()
                    .startsWith(QStringLiteral("当前查看：教学 · ")));
    EXPECT_EQ(lastBody("queryHarnessGlobalReleases")["product"], 2);
}

TEST_F(HarnessSettingsPanelTest, AFailedLoadShowsTheErrorCardUntilTheNextRefresh) {
    auto panel = open();
    ASSERT_TRUE(waitUntil([&] { return idle(*panel); }, std::chrono::seconds(20)));
    failWith("queryHarnessGlobalReleases", QStringLiteral("发布服务不可用"), 0, 1);
    testing_support::ToastRecorder toasts;
    panel->tabs()->setCurrentIndex(1);
    ASSERT_TRUE(waitUntil([&] { return idle(*panel) && !toasts.toasts.isEmpty(); }));
    EXPECT_EQ(toasts.toasts, QStringList{QStringLiteral("加载失败: 发布服务不可用")});
    QWidget* card = panel->findChild<QWidget*>(QStringLiteral("harnessErrorCard"));
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("harnessErrorText"))->text(),
              QStringLiteral("发布服务不可用"));
    panel->tabs()->setCurrentIndex(2);
    ASSERT_TRUE(waitUntil([&] { return idle(*panel); }));
    EXPECT_FALSE(card->isVisible());
}

// The package tab against the stand-in's registry.
class HarnessPackageConsoleTest : public HarnessSettingsPanelTest {
protected:
    std::unique_ptr<HarnessSettingsPanel> openPackages() {
        auto panel = open();
        waitUntil([&] { return idle(*panel); }, std::chrono::seconds(20));
        panel->tabs()->setCurrentIndex(5);
        waitUntil([&] { return idle(*panel) && panel->state()->scenarioPackagePage(); });
        return panel;
    }

    static velmora::HarnessPackageRegistryTab& tab(HarnessSettingsPanel& panel) {
        return *panel.packageRegistryTab();
    }

    static QWidget* card(HarnessSettingsPanel& panel, const QString& id) {
        tab(panel).list()->relayout();
        for (QWidget* c :
             tab(panel).list()->findChildren<QWidget*>(QStringLiteral("packageGroupCard"))) {
            if (c->isVisible() &&
                c->findChild<QLabel*>(QStringLiteral("packageGroupId"))->text() == id) {
                return c;
            }
        }
        return nullptr;
    }

    // The rows of an opened card.
    static QList<QWidget*> rowsOf(HarnessSettingsPanel& panel, const QString& id) {
        QWidget* c = card(panel, id);
        if (!c) return {};
        if (c->findChildren<QWidget*>(QStringLiteral("packageVersionRow")).isEmpty()) {
            QTest::mouseClick(c->findChild<QWidget*>(QStringLiteral("packageGroupHeader")),
                              Qt::LeftButton);
            c = card(panel, id);
        }
        return c->findChildren<QWidget*>(QStringLiteral("packageVersionRow"));
    }

    static void clickChip(QDialog& dialog, const char* name, const QString& text) {
        for (auto* chip : dialog.findChildren<QToolButton*>(QString::fromLatin1(name))) {
            if (chip->text() == text) chip->click();
        }
    }
};

TEST_F(HarnessPackageConsoleTest, ANewScenarioVersionIsSavedAsTypedAndTheListsReload) {
    auto panel = openPackages();
    EXPECT_EQ(
        lastBody("queryHarnessPluginPackages"),
        framework::Json::parse(
            R"({"pluginId":null,"groupId":null,"status":null,"pageNo":null,"pageSize":200})"));
    EXPECT_EQ(tab(*panel).findChild<QLabel*>(QStringLiteral("packageCount"))->text(),
              QStringLiteral("5 条"));
    tab(*panel).findChildren<QToolButton*>(QStringLiteral("packageKindSegment"))[2]->click();
    const qsizetype queries = requestCount("queryHarnessScenarioPackages");
    testing_support::ToastRecorder toasts;
    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("harnessNewVersion")),
                      Qt::LeftButton);
    QDialog* editor = dialogNamed(*panel, "packageEditDialog");
    ASSERT_TRUE(editor);
    const auto type = [&](const char* field, const QString& text) {
        QTest::keyClicks(editor->findChild<QLineEdit*>(QString::fromLatin1(field)), text);
    };
    type("packageIdField", QStringLiteral(" cbt-plan "));
    type("packageVersionField", QStringLiteral("1.0.0"));
    type("packageUrlField", QStringLiteral("https://packages.example.org/cbt-plan-1.0.0.zip"));
    type("packageDigestField", QString(64, u'b'));
    type("packageSizeField", QStringLiteral("12kb"));
    editor->findChild<QPlainTextEdit*>(QStringLiteral("packageOutputField"))
        ->setPlainText(QStringLiteral(R"({"sections":["summary"]})"));
    clickChip(*editor, "packageCapabilityChip", QStringLiteral("shell"));
    clickChip(*editor, "packageCapabilityChip", QStringLiteral("local_fs"));
    auto* save = static_cast<velmora::HarnessDialog*>(editor)->applyButton();
    save->click();
    EXPECT_EQ(toasts.toasts, QStringList{QStringLiteral("请选择分组")});
    EXPECT_TRUE(editor->isVisible()) << "the input stays for the missing group";
    editor->findChild<QComboBox*>(QStringLiteral("packageGroupField"))->setCurrentIndex(10);
    save->click();
    ASSERT_TRUE(waitUntil([&] { return toasts.toasts.contains(QStringLiteral("已添加")); }));
    const framework::Json sent = lastBody("saveHarnessScenarioPackage");
    EXPECT_EQ(sent, framework::Json::parse(R"({
        "scenarioId": "cbt-plan", "version": "1.0.0", "groupId": "ims",
        "artifactUrl": "https://packages.example.org/cbt-plan-1.0.0.zip",
        "artifactSha256": ")" + std::string(64, 'b') +
                                           R"(", "signature": null,
        "requiredCapabilitiesJson": "[\"shell\",\"local_fs\"]", "allowedPlatformsJson": "[]",
        "outputJson": "{\"sections\":[\"summary\"]}", "sizeBytes": null, "status": 1})"))
        << "no id for a new version, empty texts left out, an unreadable size as null";
    ASSERT_TRUE(waitUntil([&] { return card(*panel, QStringLiteral("cbt-plan")); }));
    EXPECT_GT(requestCount("queryHarnessScenarioPackages"), queries);
}

TEST_F(HarnessPackageConsoleTest, EditsKeepTheirIdAndGroupAndDeletesAreConfirmedAndChecked) {
    auto panel = openPackages();
    testing_support::ToastRecorder toasts;
    const QList<QWidget*> ward = rowsOf(*panel, QStringLiteral("ward-sync"));
    ASSERT_EQ(ward.size(), 1);
    QTest::mouseClick(ward[0]->findChild<QToolButton*>(QStringLiteral("packageEdit")),
                      Qt::LeftButton);
    QDialog* editor = dialogNamed(*panel, "packageEditDialog");
    ASSERT_TRUE(editor);
    static_cast<velmora::HarnessDialog*>(editor)->applyButton()->click();
    ASSERT_TRUE(waitUntil([&] { return toasts.toasts.contains(QStringLiteral("已更新")); }));
    const framework::Json edited = lastBody("saveHarnessPluginPackage");
    EXPECT_TRUE(edited["id"].is_number_integer());
    EXPECT_EQ(edited["groupId"], "hospital-ops") << "a group no client knows stays";
    EXPECT_EQ(edited["requiredCapabilitiesJson"], R"(["bash"])");
    ASSERT_TRUE(waitUntil([&] { return idle(*panel); }));

    const auto versionsOf = [&](const char* id) {
        for (const auto& p : panel->state()->pluginPackagePage()->items) {
            if (p.pluginId == QLatin1String(id)) return p;
        }
        return models::HarnessPluginPackage{};
    };
    const models::HarnessPluginPackage doomed = versionsOf("morvanet-core");
    QList<QWidget*> core = rowsOf(*panel, QStringLiteral("morvanet-core"));
    ASSERT_EQ(core.size(), 2);
    const qsizetype queries = requestCount("queryHarnessPluginPackages");
    QTest::mouseClick(core[0]->findChild<QToolButton*>(QStringLiteral("packageDelete")),
                      Qt::LeftButton);
    QDialog* question = dialogNamed(*panel, "packageDeleteDialog");
    ASSERT_TRUE(question);
    static_cast<velmora::HarnessDialog*>(question)->applyButton()->click();
    ASSERT_TRUE(waitUntil([&] { return toasts.toasts.contains(QStringLiteral("已删除")); }));
    EXPECT_EQ(lastBody("deleteHarnessPluginPackage"), (framework::Json{{"id", *doomed.id}}));
    ASSERT_TRUE(
        waitUntil([&] { return rowsOf(*panel, QStringLiteral("morvanet-core")).size() == 1; }));
    EXPECT_GT(requestCount("queryHarnessPluginPackages"), queries);

    // The same version again: the server deletes nothing and says so.
    const struct {
        bool administrator;
        const char* toast;
    } cases[] = {{true, "删除失败：服务端未删除该版本"},
                 {false, "删除失败：无权修改 Harness 配置"}};
    for (const auto& c : cases) {
        if (!c.administrator) loginResearcher();
        toasts.toasts.clear();
        const qsizetype before = requestCount("queryHarnessPluginPackages");
        framework::fireAndForget(
            tab(*panel).state()->confirmDelete(velmora::HarnessPackageRecord(doomed)), "delete");
        QDialog* again = dialogNamed(*panel, "packageDeleteDialog");
        ASSERT_TRUE(again);
        static_cast<velmora::HarnessDialog*>(again)->applyButton()->click();
        ASSERT_TRUE(waitUntil([&] { return !toasts.toasts.isEmpty(); }));
        EXPECT_EQ(toasts.toasts, QStringList{QString::fromUtf8(c.toast)});
        EXPECT_EQ(requestCount("queryHarnessPluginPackages"), before) << "nothing to reload";
    }
    framework::fireAndForget(tab(*panel).state()->showPackageEditDialog(
                                 velmora::HarnessPackageRecord(versionsOf("morvanet-core"))),
                             "edit");
    QDialog* refused = dialogNamed(*panel, "packageEditDialog");
    ASSERT_TRUE(refused);
    toasts.toasts.clear();
    static_cast<velmora::HarnessDialog*>(refused)->applyButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !toasts.toasts.isEmpty(); }));
    EXPECT_EQ(toasts.toasts, QStringList{QStringLiteral("保存失败：无权修改 Harness 配置")});
}

TEST_F(HarnessPackageConsoleTest, TheStatusChipFiltersTheQueriesAndAllStatusesClearsIt) {
    auto panel = openPackages();
    auto* chip = panel->findChild<QToolButton*>(QStringLiteral("harnessStatusFilter"));
    const auto pick = [&](int row) {
        QTest::mouseClick(chip, Qt::LeftButton);
        QDialog* picker = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (QDialog* d : panel->findChildren<QDialog*>()) {
                if (d->isVisible() && d->windowTitle() == QStringLiteral("状态过滤")) picker = d;
            }
            return picker != nullptr;
        }));
        picker->findChildren<QRadioButton*>(QStringLiteral("harnessPickerRow"))[row]->click();
        QTest::keyClick(picker, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !picker->isVisible(); }));
    };
    pick(1);
    ASSERT_TRUE(waitUntil([&] { return lastBody("queryHarnessSkillPackages")["status"] == 1; }));
    ASSERT_TRUE(waitUntil([&] { return chip->text() == QStringLiteral("启用"); }));
    EXPECT_TRUE(waitUntil([&] { return !card(*panel, QStringLiteral("Scale-Bridge")); }))
        << "the disabled plugin is left out";
    pick(0);
    ASSERT_TRUE(
        waitUntil([&] { return lastBody("queryHarnessSkillPackages")["status"].is_null(); }));
    EXPECT_EQ(chip->text(), QStringLiteral("全部状态"));
}

}  // namespace
