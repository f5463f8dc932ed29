#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <optional>

#include "framework/platform/fire_and_forget.h"
#include "framework/platform/leave_guard.h"
#include "framework/theme/app_theme.h"
#include "harness_detail_fixture.h"
#include "models/api/harness_api.h"
#include "support/drawn_ink.h"
#include "support/focus_ring.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/toast_recorder.h"
#include "velmora/widgets/harness/harness_dialog.h"
#include "velmora/widgets/harness/widgets/harness_detail_settings.h"
#include "velmora/widgets/harness/widgets/harness_policy_item_cards.h"

namespace {

using testing_support::runTask;
using testing_support::waitUntil;
using velmora::HarnessDetailSettingsPage;
using velmora::HarnessDialog;

class HarnessDetailPageTest : public harness_test::HarnessDetailTest {
protected:
    std::unique_ptr<HarnessDetailSettingsPage> open() {
        velmora::HarnessDetailContext context;
        context.languageType = 9;
        auto page =
            std::make_unique<HarnessDetailSettingsPage>(api, context, 9, [this] { ++backs; });
        page->resize(1280, 800);
        page->show();
        EXPECT_TRUE(waitUntil([&] { return !page->state()->loading(); }));
        return page;
    }

    template <class T>
    static QList<T*> shown(QWidget& root, const char* name) {
        QList<T*> found;
        for (T* w : root.findChildren<T*>(QString::fromLatin1(name))) {
            if (w->isVisible()) found.append(w);
        }
        return found;
    }

    static HarnessDialog* question(QWidget& page) {
        velmora::HarnessDialog* found = nullptr;
        waitUntil([&] {
            for (auto* d : page.findChildren<velmora::HarnessDialog*>(
                     QStringLiteral("detailQuestionDialog"))) {
                if (d->isVisible()) found = d;
            }
            return found != nullptr;
        });
        return found;
    }

    // The status pill of the shown release card of `version`, or null.
    static QLabel* statusOf(QWidget& section, const QString& version) {
        for (QWidget* c : shown<QWidget>(section, "detailReleaseCard")) {
            if (c->findChild<QLabel*>(QStringLiteral("detailReleaseVersion"))->text() == version) {
                return c->findChild<QLabel*>(QStringLiteral("detailReleaseStatus"));
            }
        }
        return nullptr;
    }

    int backs = 0;
};

TEST_F(HarnessDetailPageTest, TheStrategySectionListsEditsAndGuardsTheDraft) {
    auto page = open();
    auto* plugin = page->findChild<QPushButton*>(QStringLiteral("policyType_plugin"));
    EXPECT_EQ(plugin->text(), QStringLiteral("Plugin  123"));
    EXPECT_EQ(page->findChild<QPushButton*>(QStringLiteral("policyType_skill"))->text(),
              QStringLiteral("Skill  2"));
    // The virtual list lays its rows out on a later event-loop turn.
    ASSERT_TRUE(waitUntil([&] { return !shown<QWidget>(*page, "policyCard").isEmpty(); }));
    EXPECT_LT(shown<QWidget>(*page, "policyCard").size(), 40) << "virtual rows";

    auto* filter = page->findChild<QLineEdit*>(QStringLiteral("policyFilter"));
    QTest::keyClicks(filter, QStringLiteral("tenant"));
    ASSERT_TRUE(waitUntil([&] { return shown<QWidget>(*page, "policyCard").size() == 1; }));
    QWidget* card = shown<QWidget>(*page, "policyCard").first();
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("policyCardSubtitle"))->text(),
              QStringLiteral("商户：") + server->settings().demoTenantCode +
                  QStringLiteral("  ·  优先级：20  ·  状态：1"));
    QTest::mouseClick(card, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return page->state()->selectedPolicy() && page->state()->selectedPolicy()->policyKey ==
                                                      QStringLiteral("tenant-mobile-plugins");
    }));
    auto* key = page->findChild<QLineEdit*>(QStringLiteral("policyKeyField"));
    EXPECT_EQ(key->text(), QStringLiteral("tenant-mobile-plugins"));
    EXPECT_EQ(page->findChild<QPushButton*>(QStringLiteral("policySave"))->text(),
              QStringLiteral("更新策略"));
    auto* chip = page->findChild<QWidget*>(QStringLiteral("policyDirtyChip"));
    EXPECT_FALSE(chip->isVisible());

    // Open the item card and type a version: the field keeps its focus while the draft changes.
    ASSERT_TRUE(waitUntil([&] { return shown<QWidget>(*page, "policyItemCard").size() == 1; }));
    auto items = shown<QWidget>(*page, "policyItemCard");
    EXPECT_EQ(items[0]->findChild<QLabel*>(QStringLiteral("policyItemVersion"))->text(),
              QStringLiteral("v1.0.0"));
    QTest::mouseClick(items[0]->findChild<QWidget*>(QStringLiteral("policyItemHeader")),
                      Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_TRUE(waitUntil([&] { return !shown<QLineEdit>(*page, "itemField_version").isEmpty(); }));
    QLineEdit* version = shown<QLineEdit>(*page, "itemField_version").first();
    version->setFocus();
    version->selectAll();
    QTest::keyClicks(version, QStringLiteral(" 1.1.0 "));
    EXPECT_TRUE(chip->isVisible());
    EXPECT_EQ(page->state()->draft().pluginItems[0].version, QStringLiteral("1.1.0"));
    EXPECT_TRUE(version->hasFocus());
    EXPECT_EQ(page->state()->draft().expandedPluginItems, QSet<int>{0}) << "opening is no edit";

    // Leaving with unsaved changes asks; "取消" keeps the section.
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("detailSection_release")),
                      Qt::LeftButton);
    HarnessDialog* dialog = question(*page);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("存在未保存修改"));
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    waitUntil([&] { return !dialog->isVisible(); });
    EXPECT_EQ(page->state()->configDetailSection(), QStringLiteral("strategy"));
    EXPECT_TRUE(
        page->findChild<QPushButton*>(QStringLiteral("detailSection_strategy"))->isChecked());

    testing_support::ToastRecorder toasts;
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("policySave")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return toasts.toasts.contains(QStringLiteral("策略已保存")); }));
    ASSERT_TRUE(waitUntil([&] { return !page->state()->loading(); }));
    EXPECT_EQ(lastBody("saveHarnessGlobalPolicy")["clientPlatform"], "mobile");
    EXPECT_FALSE(chip->isVisible());
    page->grab().save(QStringLiteral("/tmp/harness_detail_strategy.png"));
}

// Leaving the page, by its back button or by the router's back keys (which ask the page as a
// leave guard), drops an unsaved draft only once the user agreed.
TEST_F(HarnessDetailPageTest, LeavingWithAnUnsavedDraftAsksFirst) {
    const struct {
        const char* name;
        bool edited;
        std::optional<bool> discard;  // the answer to the question, none when none is asked
        bool leaves;
    } cases[] = {{"clean", false, std::nullopt, true},
                 {"kept", true, false, false},
                 {"dropped", true, true, true}};
    for (const bool byButton : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(byButton ? "button " : "guard ") + c.name);
            auto page = open();
            backs = 0;
            if (c.edited) {
                QTest::keyClicks(page->findChild<QLineEdit*>(QStringLiteral("policyKeyField")),
                                 QStringLiteral("-edited"));
                ASSERT_TRUE(page->state()->policyDraftDirty());
            }
            std::optional<bool> mayLeave;
            if (byButton) {
                QTest::mouseClick(page->findChild<QToolButton*>(QStringLiteral("detailBack")),
                                  Qt::LeftButton);
            } else {
                framework::LeaveGuard& guard = *page;
                framework::fireAndForget(
                    [](framework::LeaveGuard& g, std::optional<bool>& out) -> QCoro::Task<> {
                        QCoro::Task<bool> asked = g.mayLeave();
                        out = co_await std::move(asked);
                    }(guard, mayLeave),
                    QStringLiteral("leave guard"));
            }
            if (c.discard) {
                HarnessDialog* dialog = question(*page);
                ASSERT_NE(dialog, nullptr);
                EXPECT_EQ(dialog->windowTitle(), QStringLiteral("存在未保存修改"));
                EXPECT_EQ(dialog->applyButton()->text(), QStringLiteral("放弃并继续"));
                EXPECT_EQ(dialog->applyButton()->property("kitButton").toString(),
                          QStringLiteral("filled"));
                QTest::mouseClick(*c.discard ? dialog->applyButton() : dialog->cancelButton(),
                                  Qt::LeftButton);
            }
            if (byButton) {
                QApplication::processEvents();
                EXPECT_EQ(backs, c.leaves ? 1 : 0);
            } else {
                ASSERT_TRUE(waitUntil([&] { return mayLeave.has_value(); }));
                EXPECT_EQ(*mayLeave, c.leaves);
            }
            EXPECT_EQ(page->state()->policyDraftDirty(), c.edited) << "the guard drops nothing";
        }
    }
}

// Under the application's theme every button of the page shows where Tab put the focus, the
// highlighted policy type among them.
TEST_F(HarnessDetailPageTest, EveryButtonShowsAFocusRingUnderTheTheme) {
    framework::AppTheme::instance().install(framework::Brightness::Light);
    auto page = open();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    ASSERT_TRUE(waitUntil([&] { return !shown<QWidget>(*page, "policyCard").isEmpty(); }));
    EXPECT_EQ(testing_support::buttonsShowingNoFocus(page.get()), QStringList());
}

// Under the application's theme an item card's fields show their box while the focus is
// elsewhere, and the focus ring's colour once focused.
TEST_F(HarnessDetailPageTest, ItemFieldsShowTheirBoxUnfocusedUnderTheTheme) {
    framework::AppTheme::instance().install(framework::Brightness::Light);
    const auto& theme = framework::AppTheme::tokens();
    auto page = open();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    auto* add = page->findChild<QPushButton*>(QStringLiteral("policyItemAdd"));
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("policyNewDraft")),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !page->state()->selectedPolicy(); }));
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shown<QWidget>(*page, "policyItemCard").size() == 1; }));
    QWidget* card = shown<QWidget>(*page, "policyItemCard").first();
    QList<QLineEdit*> fields;
    for (QLineEdit* field : card->findChildren<QLineEdit*>()) {
        if (field->isVisible()) fields.append(field);
    }
    ASSERT_GE(fields.size(), 3);
    // The field's left edge halfway down, and a point just inside it.
    const auto edgeAndInside = [card](QWidget* field) {
        const QImage image = card->grab().toImage();
        const QPoint edge = field->mapTo(card, QPoint(0, field->height() / 2));
        return std::pair{image.pixelColor(edge), image.pixelColor(edge + QPoint(2, 0))};
    };
    for (QLineEdit* field : fields) {
        SCOPED_TRACE(field->objectName().toStdString());
        add->setFocus();
        ASSERT_TRUE(waitUntil([&] { return add->hasFocus(); }));
        const auto [edge, inside] = edgeAndInside(field);
        EXPECT_GT(testing_support::colourDistance(edge, inside), 40)
            << edge.name().toStdString() << " on " << inside.name().toStdString();
        field->setFocus();
        ASSERT_TRUE(waitUntil([&] { return field->hasFocus(); }));
        const QColor focused = edgeAndInside(field).first;
        EXPECT_LT(testing_support::colourDistance(focused, theme.focusRing), 40)
            << focused.name().toStdString();
    }
}

TEST_F(HarnessDetailPageTest, TheRegistryIsAskedForAnUnknownIdOnceTypingPauses) {
    auto page = open();
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("policyNewDraft")),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !page->state()->selectedPolicy(); }));
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("policyItemAdd")),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shown<QWidget>(*page, "policyItemCard").size() == 1; }));
    QWidget* card = shown<QWidget>(*page, "policyItemCard").first();
    const qsizetype before = requestCount("queryHarnessPluginPackages");
    QTest::keyClicks(card->findChild<QLineEdit*>(QStringLiteral("itemField_pluginId")),
                     QStringLiteral("ward-notes"));
    EXPECT_EQ(card->findChild<QWidget*>(QStringLiteral("policyItemDot"))->toolTip(),
              QStringLiteral("未登记"));
    ASSERT_TRUE(waitUntil([&] { return requestCount("queryHarnessPluginPackages") > before; }));
    // Well past the pause: no query for any of the partial ids follows.
    QTest::qWait(600);
    EXPECT_EQ(requestCount("queryHarnessPluginPackages"), before + 1);
    EXPECT_EQ(lastBody("queryHarnessPluginPackages")["pluginId"], "ward-notes");
}

TEST_F(HarnessDetailPageTest, ItemCardsWriteTheirFieldsIntoTheDraft) {
    auto page = open();
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("policyNewDraft")),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !page->state()->selectedPolicy(); }));
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("policyItemAdd")),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shown<QWidget>(*page, "policyItemCard").size() == 1; }));
    auto cards = shown<QWidget>(*page, "policyItemCard");
    EXPECT_EQ(cards[0]->findChild<QLabel*>(QStringLiteral("policyItemTitle"))->text(),
              QStringLiteral("Plugin #1"));
    EXPECT_EQ(cards[0]->findChild<QWidget*>(QStringLiteral("policyItemDot"))->toolTip(),
              QStringLiteral("未登记"));
    QLineEdit* id = cards[0]->findChild<QLineEdit*>(QStringLiteral("itemField_pluginId"));
    QTest::keyClicks(id, QStringLiteral("  morvanet-core "));
    QLineEdit* versionField = cards[0]->findChild<QLineEdit*>(QStringLiteral("itemField_version"));
    QTest::keyClicks(versionField, QStringLiteral("1.1.0"));
    auto* group = cards[0]->findChild<QComboBox*>(QStringLiteral("itemGroupChoice"));
    EXPECT_EQ(group->currentIndex(), -1) << "the hint 请选择分组";
    group->setCurrentIndex(0);
    Q_EMIT group->activated(0);
    const auto& item = page->state()->draft().pluginItems[0];
    EXPECT_EQ(item.pluginId, QStringLiteral("morvanet-core"));
    EXPECT_EQ(item.groupId, QStringLiteral("expert"));
    EXPECT_EQ(cards[0]->findChild<QWidget*>(QStringLiteral("policyItemDot"))->toolTip(),
              QStringLiteral("完全匹配"));

    auto* platforms = cards[0]->findChild<velmora::HarnessChipListField*>(
        QStringLiteral("chipList_allowedPlatforms"));
    for (const char* text : {"desktop", " desktop ", "  ", "mobile"}) {
        QTest::keyClicks(platforms->input(), QString::fromLatin1(text));
        QTest::keyClick(platforms->input(), Qt::Key_Return);
        EXPECT_TRUE(platforms->input()->text().isEmpty());
    }
    EXPECT_EQ(item.allowedPlatforms, (QList<QString>{"desktop", "mobile"}));
    auto* required = cards[0]->findChild<QCheckBox*>(QStringLiteral("itemSwitch_required"));
    required->setChecked(true);
    EXPECT_TRUE(page->state()->draft().pluginItems[0].required);
    EXPECT_TRUE(page->state()->policyDraftDirty());

    QTest::mouseClick(cards[0]->findChild<QToolButton*>(QStringLiteral("policyItemDelete")),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shown<QWidget>(*page, "policyItemCard").isEmpty(); }));
    EXPECT_TRUE(page->findChild<QLabel*>(QStringLiteral("policyItemsEmpty"))->isVisible());
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("policyItemsEmpty"))->text(),
              QStringLiteral("暂无插件策略，点击”新增”创建。"));
}

// A pasted long entry (a run without breaks, CJK and emoji) is cut on its chip, which keeps its
// delete mark in view and still removes the whole entry.
TEST(HarnessChipListFieldTest, ALongEntryIsCutOnItsChipAndRemovedWhole) {
    const QString longRun = QString(5000, u'x');
    const QString cjk = QString(400, QChar(0x957F)) + QStringLiteral("😀");
    QList<QList<QString>> changes;
    velmora::HarnessChipListField field(QStringLiteral("allowedPlatforms"),
                                        {QStringLiteral("desktop"), longRun, cjk},
                                        [&](QList<QString> next) { changes.append(next); });
    field.resize(700, 200);
    field.show();
    QToolButton* longChip = nullptr;
    for (auto* chip : field.findChildren<QToolButton*>(QStringLiteral("chip"))) {
        const QString value = chip->property("chipValue").toString();
        EXPECT_LE(chip->sizeHint().width(), 400) << value.left(10).toStdString();
        EXPECT_TRUE(chip->text().endsWith(QStringLiteral("  ×")));
        if (value == longRun) longChip = chip;
    }
    ASSERT_NE(longChip, nullptr);
    EXPECT_TRUE(longChip->text().contains(QChar(0x2026)));
    QTest::mouseClick(longChip, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !changes.isEmpty(); }));
    EXPECT_EQ(changes.last(), (QList<QString>{QStringLiteral("desktop"), cjk}));
}

TEST_F(HarnessDetailPageTest, ItemFormsLabelTheirFieldsInChineseAndKeepTheirKeysAsNames) {
    struct Case {
        const char* type;
        QList<std::pair<QString, QString>> labels;  // field key, label shown
        QList<std::pair<QString, QString>> switches;
    };
    const QList<Case> cases = {
        {"plugin",
         {{"pluginId", "插件 ID *"},
          {"version", "版本"},
          {"groupId", "分组 *"},
          {"allowedPlatforms", "适用平台"},
          {"requiredCapabilities", "所需能力"}},
         {{"enabled", "启用"}, {"required", "必需"}}},
        {"scenario",
         {{"scenarioId", "场景 ID *"}, {"scenarioName", "场景名称"}, {"description", "描述"}},
         {{"enabled", "启用"}, {"required", "必需"}}},
        {"agent",
         {{"agentId", "智能体 ID *"},
          {"model", "模型"},
          {"mode", "模式"},
          {"agentName", "显示名称"},
          {"icon", "图标"},
          {"tools", "工具"},
          {"skills", "技能"},
          {"deniedTools", "禁用工具"},
          {"priority", "优先级"}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto page = open();
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("policyType_") +
                                                        QString::fromLatin1(c.type)),
                          Qt::LeftButton);
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("policyNewDraft")),
                          Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !page->state()->selectedPolicy(); }));
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("policyItemAdd")),
                          Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return shown<QWidget>(*page, "policyItemCard").size() == 1; }));
        QWidget* card = shown<QWidget>(*page, "policyItemCard").first();
        for (const auto& [key, text] : c.labels) {
            auto* label = card->findChild<QLabel*>(QStringLiteral("itemLabel_") + key);
            ASSERT_NE(label, nullptr) << key.toStdString();
            EXPECT_EQ(label->text(), text) << key.toStdString();
        }
        for (const auto& [key, text] : c.switches) {
            auto* box = card->findChild<QCheckBox*>(QStringLiteral("itemSwitch_") + key);
            ASSERT_NE(box, nullptr) << key.toStdString();
            EXPECT_EQ(box->text(), text) << key.toStdString();
        }
        const QString idKey = QString::fromLatin1(c.type) + QStringLiteral("Id");
        EXPECT_NE(card->findChild<QLineEdit*>(QStringLiteral("itemField_") + idKey), nullptr);
    }
}

// The places of the policyKey field and of the type editor's controls in the page, in order.
QList<std::pair<QString, QRect>> editorPlaces(QWidget& page) {
    QList<QWidget*> controls{page.findChild<QWidget*>(QStringLiteral("policyKeyField"))};
    controls +=
        page.findChild<QWidget*>(QStringLiteral("policyTypeEditor"))->findChildren<QWidget*>();
    QList<std::pair<QString, QRect>> places;
    for (QWidget* w : controls) {
        if (!w->isVisible() || !(qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                                 qobject_cast<QAbstractButton*>(w))) {
            continue;
        }
        places.append({w->objectName(), QRect(w->mapTo(&page, QPoint()), w->size())});
    }
    return places;
}

TEST_F(HarnessDetailPageTest, TheEditorsControlsStayInPlaceWhileTheDraftIsEdited) {
    // Each case opens a policy of `type` named `policy`, opens its first item card, then edits.
    struct Case {
        const char* what;
        const char* type;
        const char* policy;
        std::function<void(QWidget& card, QWidget& page)> edit;
    };
    const auto typeInto = [](const char* field, const char* text) {
        return [field, text](QWidget& card, QWidget&) {
            auto* edit = card.findChild<QLineEdit*>(QString::fromLatin1(field));
            edit->setFocus();
            edit->end(false);
            QTest::keyClicks(edit, QString::fromLatin1(text));
        };
    };
    const auto clear = [](const char* field) {
        return [field](QWidget& card, QWidget&) {
            auto* edit = card.findChild<QLineEdit*>(QString::fromLatin1(field));
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
        };
    };
    const QList<Case> cases = {
        {"the first edit shows the unsaved chip", "plugin", "velmora-core-plugins",
         typeInto("itemField_version", "9")},
        {"an id the registry lacks gets the long badge", "plugin", "velmora-core-plugins",
         typeInto("itemField_pluginId", "-ward-notes-x")},
        {"a cleared id has no badge", "plugin", "velmora-core-plugins",
         clear("itemField_pluginId")},
        {"the JSON preview makes the editor scroll", "plugin", "velmora-core-plugins",
         [](QWidget&, QWidget& page) {
             QTest::mouseClick(page.findChild<QToolButton*>(QStringLiteral("jsonPreviewToggle")),
                               Qt::LeftButton);
         }},
        {"a cleared display name leaves the agent's header", "agent", "velmora-agents",
         clear("itemField_agentName")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto page = open();
        if (QLatin1String(c.type) != QLatin1String("plugin")) {
            QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("policyType_") +
                                                            QString::fromLatin1(c.type)),
                              Qt::LeftButton);
            ASSERT_TRUE(waitUntil([&] {
                return page->state()->policyType() == QLatin1String(c.type) &&
                       !page->state()->loading();
            }));
        }
        QWidget* listed = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (QWidget* card : shown<QWidget>(*page, "policyCard")) {
                if (card->findChild<QLabel*>(QStringLiteral("policyCardTitle"))->text() ==
                    QLatin1String(c.policy)) {
                    listed = card;
                }
            }
            return listed != nullptr;
        }));
        QTest::mouseClick(listed, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !shown<QWidget>(*page, "policyItemCard").isEmpty(); }));
        QTest::mouseClick(shown<QWidget>(*page, "policyItemHeader").first(), Qt::LeftButton, {},
                          QPoint(4, 4));
        ASSERT_TRUE(waitUntil([&] { return page->state()->policyItemExpanded(0); }));
        // Settled: the card's form is laid out and its registry state known.
        QTest::qWait(400);
        const auto before = editorPlaces(*page);
        ASSERT_FALSE(before.isEmpty());
        c.edit(*shown<QWidget>(*page, "policyItemCard").first(), *page);
        QTest::qWait(400);
        ASSERT_TRUE(waitUntil([&] { return dioClient->dio().requestsInFlight() == 0; }));
        QTest::qWait(50);
        const auto after = editorPlaces(*page);
        ASSERT_EQ(after.size(), before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            const auto text = [](const QRect& r) {
                return QStringLiteral("%1,%2 %3x%4")
                    .arg(r.x())
                    .arg(r.y())
                    .arg(r.width())
                    .arg(r.height())
                    .toStdString();
            };
            EXPECT_EQ(text(after[i].second), text(before[i].second))
                << before[i].first.toStdString();
        }
    }
}

TEST_F(HarnessDetailPageTest, TheTypeButtonsStayInPlaceWhenAnotherTypeIsSelected) {
    auto page = open();
    const QList<QString> types{"plugin", "skill", "scenario", "agent"};
    const auto places = [&] {
        QList<QRect> rects;
        for (const QString& type : types) {
            auto* button = page->findChild<QPushButton*>(QStringLiteral("policyType_") + type);
            rects.append(QRect(button->mapTo(page.get(), QPoint()), button->size()));
        }
        return rects;
    };
    // Measured once the first load has settled, as each later place is.
    ASSERT_TRUE(waitUntil([&] { return !page->state()->loading(); }));
    QTest::qWait(50);
    const QList<QRect> before = places();
    for (const QString& type : {QStringLiteral("skill"), QStringLiteral("agent")}) {
        SCOPED_TRACE(type.toStdString());
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("policyType_") + type),
                          Qt::LeftButton);
        ASSERT_TRUE(waitUntil(
            [&] { return page->state()->policyType() == type && !page->state()->loading(); }));
        QTest::qWait(50);
        EXPECT_EQ(places(), before);
    }
}

TEST_F(HarnessDetailPageTest, TheReleaseCenterComparesCreatesAndPublishes) {
    auto page = open();
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("detailSection_release")),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] { return page->state()->configDetailSection() == QStringLiteral("release"); }));
    auto* section = page->findChild<QWidget*>(QStringLiteral("detailReleaseSection"));
    ASSERT_TRUE(
        waitUntil([&] { return !shown<QWidget>(*section, "detailReleaseCard").isEmpty(); }));
    // The diff is a row of the virtual list: it shows once the list has laid out.
    ASSERT_TRUE(waitUntil([&] { return !shown<QLabel>(*section, "diffBaseline").isEmpty(); }));
    EXPECT_EQ(shown<QLabel>(*section, "diffBaseline").first()->text(),
              QStringLiteral("对比基线: 2026.02.1-draft"))
        << "the latest by its time, a draft without manifest";
    EXPECT_EQ(shown<QLabel>(*section, "diffMissingManifest").size(), 1);
    EXPECT_EQ(shown<QWidget>(*section, "preflightIssue").size(), 1)
        << "the first plug-in policy holds no items";

    testing_support::ToastRecorder toasts;
    // Both actions ask first: "取消" sends nothing, the apply button goes on.
    const auto answer = [&](const char* title, bool apply) {
        HarnessDialog* dialog = question(*page);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(title));
        QTest::mouseClick(apply ? dialog->applyButton() : dialog->cancelButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !dialog->isVisible(); }));
    };
    auto* create = section->findChild<QPushButton*>(QStringLiteral("detailReleaseCreate"));
    const qsizetype saves = requestCount("saveHarnessManifestRelease");
    QTest::mouseClick(create, Qt::LeftButton);
    answer("编译并发布新版本", false);
    QTest::qWait(100);
    EXPECT_EQ(requestCount("saveHarnessManifestRelease"), saves);
    EXPECT_TRUE(toasts.toasts.isEmpty());
    QTest::mouseClick(create, Qt::LeftButton);
    answer("编译并发布新版本", true);
    ASSERT_TRUE(waitUntil([&] { return !toasts.toasts.isEmpty() && !page->state()->loading(); }));
    const QString created = toasts.toasts.first().mid(QStringLiteral("已发布新版本 v").size());
    ASSERT_TRUE(waitUntil([&] {
        const QList<QLabel*> baseline = shown<QLabel>(*section, "diffBaseline");
        return !baseline.isEmpty() &&
               baseline.first()->text() == QStringLiteral("对比基线: ") + created;
    }));
    EXPECT_TRUE(shown<QLabel>(*section, "diffMissingManifest").isEmpty());
    ASSERT_FALSE(shown<QLabel>(*section, "diffRemovedChip").isEmpty());
    EXPECT_EQ(shown<QLabel>(*section, "diffRemovedChip").first()->text(),
              QStringLiteral("删除 122"))
        << "the distinct released ids of every other policy count as removed";

    QWidget* card = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* c : shown<QWidget>(*section, "detailReleaseCard")) {
            if (c->findChild<QLabel*>(QStringLiteral("detailReleaseVersion"))->text() == created) {
                card = c;
            }
        }
        return card != nullptr;
    }));
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("detailReleaseStatus"))->text(),
              QStringLiteral("● 已发布"))
        << "compiling publishes, as its toast says";
    EXPECT_FALSE(card->findChild<QPushButton*>(QStringLiteral("detailReleasePublish"))->isEnabled())
        << "a published release is not published again";

    const auto publishOf = [&](const QString& version) {
        QLabel* status = statusOf(*section, version);
        return status ? status->parentWidget()->findChild<QPushButton*>(
                            QStringLiteral("detailReleasePublish"))
                      : nullptr;
    };
    const QString draft = QStringLiteral("2026.03.01-detail-draft");
    ASSERT_TRUE(publishOf(draft));
    EXPECT_EQ(statusOf(*section, draft)->text(), QStringLiteral("● 草稿"));
    EXPECT_TRUE(publishOf(draft)->isEnabled());
    QTest::mouseClick(publishOf(draft), Qt::LeftButton);
    answer("发布确认", true);
    ASSERT_TRUE(waitUntil([&] {
        return toasts.toasts.contains(QStringLiteral("发布成功")) && !page->state()->loading();
    }));
    ASSERT_TRUE(waitUntil([&] {
        QLabel* status = statusOf(*section, draft);
        return status && status->text() == QStringLiteral("● 已发布");
    }));
    EXPECT_FALSE(publishOf(draft)->isEnabled());
    page->grab().save(QStringLiteral("/tmp/harness_detail_release.png"));
}

TEST_F(HarnessDetailPageTest, ReleaseCardsReadTheirStatusAsTheConsoleDoes) {
    // A draft of the page's context published as the console publishes it.
    models::SaveHarnessReleaseRequest draft;
    draft.product = 1;
    draft.layer = QStringLiteral("velmora");
    draft.clientPlatform = QStringLiteral("desktop");
    draft.executionProfile = QStringLiteral("full");
    draft.languageType = 9;
    draft.releaseChannel = QStringLiteral("stable");
    const models::HarnessManifestRelease saved = runTask(api->saveHarnessGlobalRelease(draft));
    ASSERT_TRUE(saved.id);
    models::PublishHarnessReleaseRequest publish;
    publish.id = *saved.id;
    publish.publishMode = QStringLiteral("full");
    runTask(api->publishHarnessRelease(publish));

    auto page = open();
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("detailSection_release")),
                      Qt::LeftButton);
    auto* section = page->findChild<QWidget*>(QStringLiteral("detailReleaseSection"));
    ASSERT_TRUE(waitUntil([&] { return statusOf(*section, QStringLiteral("-")); }));
    const struct {
        const char* version;
        const char* text;
    } cases[] = {
        {"-", "● 已发布"},  // the console's, which has no version
        {"2026.03.02-published", "● 已发布"},
        {"2026.03.01-detail-draft", "● 草稿"},
        {"2026.02.20-rolled-back", "● 已回滚"},
        {"2026.02.10-odd", "● 状态：7"},
    };
    for (const auto& c : cases) {
        QLabel* status = statusOf(*section, QString::fromLatin1(c.version));
        ASSERT_NE(status, nullptr) << c.version;
        EXPECT_EQ(status->text(), QString::fromUtf8(c.text)) << c.version;
    }
}

}  // namespace
