#include "velmora/widgets/harness/widgets/harness_package_registry_tab.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "framework/core/json/json.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/virtual_list_view.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/toast_recorder.h"
#include "velmora/widgets/harness/harness_dialog.h"
#include "velmora/widgets/harness/widgets/harness_package_edit_dialog.h"

namespace {

using models::HarnessPluginPackage;
using models::HarnessSkillPackage;
using testing_support::waitUntil;
using velmora::HarnessPackageDraft;
using velmora::HarnessPackageFilterChange;
using velmora::HarnessPackageRecord;
using velmora::HarnessPackageRegistryTab;

HarnessPluginPackage plugin(std::optional<qint64> id, std::optional<QString> pluginId,
                            std::optional<QString> version) {
    HarnessPluginPackage p;
    p.id = id;
    p.pluginId = std::move(pluginId);
    p.version = std::move(version);
    return p;
}

template <class Record>
models::HarnessPagedResponse<Record> pageOf(QList<Record> items, std::optional<qint64> total) {
    models::HarnessPagedResponse<Record> page;
    page.items = std::move(items);
    page.total = total;
    return page;
}

// The tab over no server: reloads are recorded, never sent.
class PackageTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        tab = std::make_unique<HarnessPackageRegistryTab>(
            nullptr, [this](HarnessPackageFilterChange change) -> QCoro::Task<> {
                reloads.append(change);
                co_return;
            });
        tab->resize(1000, 700);
        tab->show();
    }

    QList<QWidget*> shown(const char* name) const {
        QList<QWidget*> found;
        for (QWidget* w : tab->findChildren<QWidget*>(QString::fromLatin1(name))) {
            if (w->isVisible()) found.append(w);
        }
        return found;
    }

    QWidget* cardOf(const QString& id) {
        tab->list()->relayout();
        for (QWidget* card : shown("packageGroupCard")) {
            auto* label =
                card->findChild<framework::ElidedLabel*>(QStringLiteral("packageGroupId"));
            if (label->fullText() == id) {
                return card;
            }
        }
        return nullptr;
    }

    void toggle(const QString& id) {
        QWidget* card = cardOf(id);
        ASSERT_TRUE(card) << id.toStdString();
        QTest::mouseClick(card->findChild<QWidget*>(QStringLiteral("packageGroupHeader")),
                          Qt::LeftButton);
        tab->list()->relayout();
    }

    // The shown dialog of that name; closed ones may linger until their deferred deletion.
    QDialog* dialogNamed(const char* name) {
        QDialog* found = nullptr;
        waitUntil([&] {
            for (QDialog* d : tab->findChildren<QDialog*>(QString::fromLatin1(name))) {
                if (d->isVisible()) found = d;
            }
            return found != nullptr;
        });
        return found;
    }

    std::unique_ptr<HarnessPackageRegistryTab> tab;
    QList<HarnessPackageFilterChange> reloads;
};

TEST(HarnessPackageGroupingTest, IdsSortByCharacterCodesWithVersionsInPageOrder) {
    const QList<HarnessPackageRecord> records = {
        plugin(1, QStringLiteral("alpha"), QStringLiteral("2.0")),
        plugin(2, QStringLiteral("Zeta"), QStringLiteral("1.0")),
        plugin(3, std::nullopt, QStringLiteral("0.1")),
        plugin(4, QStringLiteral("alpha"), QStringLiteral("1.0"))};
    const auto groups = velmora::groupPackageVersions(records);
    QStringList ids;
    for (const auto& g : groups) ids << g.packageId;
    EXPECT_EQ(ids, (QStringList{"(unknown)", "Zeta", "alpha"}));
    ASSERT_EQ(groups[2].versions.size(), 2);
    EXPECT_EQ(std::get<0>(groups[2].versions[0]).version, QStringLiteral("2.0"));
    EXPECT_EQ(std::get<0>(groups[2].versions[1]).version, QStringLiteral("1.0"));
}

TEST_F(PackageTabTest, CountsFollowThePageTotalOrItsItemsAndEmptyKindsSayWhatIsMissing) {
    auto* count = tab->findChild<QLabel*>(QStringLiteral("packageCount"));
    auto* empty = tab->findChild<QLabel*>(QStringLiteral("packageEmpty"));
    EXPECT_FALSE(count->isVisible()) << "no count before the first load";
    EXPECT_EQ(empty->text(), QStringLiteral("暂无 Plugin 包记录"));
    EXPECT_TRUE(empty->isVisible());

    QList<HarnessPluginPackage> loaded;
    for (int i = 0; i < 200; ++i) loaded << plugin(i, QStringLiteral("p%1").arg(i % 7), "1");
    const struct {
        std::optional<qint64> total;
        const char* shown;
    } cases[] = {{std::nullopt, "200 条"}, {350, "350 条"}};
    for (const auto& c : cases) {
        tab->setPages(pageOf(loaded, c.total), pageOf(QList<HarnessSkillPackage>{}, 0),
                      std::nullopt);
        EXPECT_EQ(count->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(tab->model()->rowCount(), 7);
    }
    tab->findChildren<QToolButton*>(QStringLiteral("packageKindSegment"))[1]->click();
    EXPECT_EQ(empty->text(), QStringLiteral("暂无 Skill 包记录"));
    EXPECT_EQ(count->text(), QStringLiteral("0 条"));
    tab->findChildren<QToolButton*>(QStringLiteral("packageKindSegment"))[2]->click();
    EXPECT_EQ(empty->text(), QStringLiteral("暂无 Scenario 包记录"));
    EXPECT_FALSE(count->isVisible()) << "the scenario page is absent";
    EXPECT_TRUE(reloads.isEmpty()) << "segments never reload";
}

TEST_F(PackageTabTest, VersionRowsShowStatusGroupAndSizeChips) {
    const struct {
        std::optional<qint64> status;
        const char* group;
        std::optional<qint64> size;
        QStringList chips;
        const char* badge;
    } cases[] = {
        {1, "consumer", 1536, {"个人守护", "1.5KB"}, "启用"},
        {2, "oncology", 0, {"oncology"}, "禁用"},
        {3, "", std::nullopt, {}, "禁用"},
        {std::nullopt, "expert", 512, {"临床专家", "512B"}, "禁用"},
    };
    QList<HarnessPluginPackage> items;
    for (const auto& c : cases) {
        HarnessPluginPackage p = plugin(items.size() + 1, QStringLiteral("pkg"),
                                        QStringLiteral("v%1").arg(items.size()));
        p.status = c.status;
        p.groupId = QString::fromLatin1(c.group);
        p.sizeBytes = c.size;
        items << p;
    }
    tab->setPages(pageOf(items, std::nullopt), std::nullopt, std::nullopt);
    toggle(QStringLiteral("pkg"));
    const QList<QWidget*> rows =
        cardOf(QStringLiteral("pkg"))->findChildren<QWidget*>(QStringLiteral("packageVersionRow"));
    ASSERT_EQ(rows.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QStringList chips;
        for (QLabel* chip : rows[i]->findChildren<QLabel*>(QStringLiteral("packageChip"))) {
            chips << chip->text();
        }
        EXPECT_EQ(chips, cases[i].chips) << i;
        EXPECT_EQ(rows[i]->findChild<QLabel*>(QStringLiteral("packageStatusBadge"))->text(),
                  QString::fromUtf8(cases[i].badge))
            << i;
    }
}

// Ids and versions of any length show as plain text on one line: a long one ends in an ellipsis
// and leaves the version count, the status and the row's buttons inside the card.
TEST_F(PackageTabTest, LongOrHostileIdsAndVersionsEndInAnEllipsisInsideTheirCard) {
    const struct {
        QString text;
        bool cut;
    } cases[] = {
        {QString(300, u'L'), true},          {QString(150, u'长') + QString(150, u'x'), true},
        {QStringLiteral("<b>x</b>"), false}, {QStringLiteral("../x"), false},
        {QStringLiteral("😀🚀插件"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.left(12).toStdString());
        tab->setPages(pageOf(QList<HarnessPluginPackage>{plugin(1, c.text, c.text)}, 1),
                      std::nullopt, std::nullopt);
        tab->list()->relayout();
        QApplication::processEvents();  // the card's own layout
        const QList<QWidget*> cards = shown("packageGroupCard");
        ASSERT_EQ(cards.size(), 1);
        auto* id = cards[0]->findChild<framework::ElidedLabel*>(QStringLiteral("packageGroupId"));
        ASSERT_TRUE(id);
        EXPECT_EQ(id->fullText(), c.text);
        EXPECT_EQ(id->shownText().endsWith(u'…'), c.cut) << id->shownText().toStdString();
        EXPECT_EQ(id->textFormat(), Qt::PlainText);
        toggle(c.text);
        QApplication::processEvents();
        auto* version =
            cards[0]->findChild<framework::ElidedLabel*>(QStringLiteral("packageVersion"));
        ASSERT_TRUE(version);
        EXPECT_EQ(version->shownText().endsWith(u'…'), c.cut);
        const QRect inside = cards[0]->rect();
        for (const char* name : {"packageVersionCount", "packageStatusBadge", "packageDelete"}) {
            auto* w = cards[0]->findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_TRUE(w) << name;
            const QRect at(w->mapTo(cards[0], QPoint(0, 0)), w->size());
            EXPECT_TRUE(at.left() >= 0 && at.right() <= inside.right()) << name;
        }
        toggle(c.text);
    }
}

TEST_F(PackageTabTest, EachKindKeepsItsExpandedCardsAcrossSegments) {
    HarnessSkillPackage skill;
    skill.skillId = QStringLiteral("notes");
    tab->setPages(pageOf(QList{plugin(1, QStringLiteral("core"), "1")}, std::nullopt),
                  pageOf(QList{skill}, std::nullopt), std::nullopt);
    toggle(QStringLiteral("core"));
    auto segments = tab->findChildren<QToolButton*>(QStringLiteral("packageKindSegment"));
    segments[1]->click();
    tab->list()->relayout();
    EXPECT_TRUE(cardOf(QStringLiteral("notes"))
                    ->findChildren<QWidget*>(QStringLiteral("packageVersionRow"))
                    .isEmpty());
    segments[0]->click();
    EXPECT_EQ(cardOf(QStringLiteral("core"))
                  ->findChildren<QWidget*>(QStringLiteral("packageVersionRow"))
                  .size(),
              1);
    toggle(QStringLiteral("core"));
    EXPECT_TRUE(cardOf(QStringLiteral("core"))
                    ->findChildren<QWidget*>(QStringLiteral("packageVersionRow"))
                    .isEmpty());
}

// Without a mouse a package opens with Enter or Space on its card, which keeps the keyboard,
// and Tab goes on to its versions' buttons before the next card; the same keys close it again.
TEST_F(PackageTabTest, APackageOpensAndClosesFromTheKeyboard) {
    tab->setPages(pageOf(QList{plugin(1, QStringLiteral("core"), "1"),
                               plugin(2, QStringLiteral("zeta"), "1")},
                         std::nullopt),
                  std::nullopt, std::nullopt);
    tab->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tab.get()));
    const auto versionRows = [this] {
        return cardOf(QStringLiteral("core"))
            ->findChildren<QWidget*>(QStringLiteral("packageVersionRow"))
            .size();
    };
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        SCOPED_TRACE(int(key));
        QWidget* card = cardOf(QStringLiteral("core"));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->focusPolicy() & Qt::TabFocus, Qt::TabFocus) << "reached by Tab";
        card->setFocus(Qt::TabFocusReason);
        QTest::keyClick(card, key);
        tab->list()->relayout();
        EXPECT_EQ(versionRows(), 1);
        EXPECT_EQ(QApplication::focusWidget(), cardOf(QStringLiteral("core")));
        QApplication::processEvents();  // the new rows are shown
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* next = qobject_cast<QToolButton*>(QApplication::focusWidget());
        ASSERT_TRUE(next);
        EXPECT_EQ(next->text(), QStringLiteral("编辑"));
        cardOf(QStringLiteral("core"))->setFocus(Qt::BacktabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), key);
        tab->list()->relayout();
        EXPECT_EQ(versionRows(), 0);
    }
}

TEST_F(PackageTabTest, FilterChoicesReachTheReloadAndAllStatusesClearsTheStatus) {
    auto* groups = tab->findChild<QComboBox*>(QStringLiteral("packageGroupDropDown"));
    groups->setCurrentIndex(9);  // "consumer"
    Q_EMIT groups->activated(9);
    groups->setCurrentIndex(0);
    Q_EMIT groups->activated(0);
    ASSERT_EQ(reloads.size(), 2);
    EXPECT_EQ(reloads[0].groupId, QStringLiteral("consumer"));
    EXPECT_EQ(reloads[1].groupId, QString()) << "全部组别 clears the group filter";
    ASSERT_TRUE(reloads[1].status.has_value()) << "the status filter is handed on";
    EXPECT_EQ(*reloads[1].status, std::nullopt);

    const auto pickStatus = [&](int row) {
        const qsizetype before = reloads.size();
        tab->state()->showStatusPicker(tab.get());
        QDialog* picker = dialogNamed("commonAlertDialog");  // the picker keeps the kit's name
        ASSERT_TRUE(picker);
        picker->findChildren<QRadioButton*>(QStringLiteral("harnessPickerRow"))[row]->click();
        static_cast<velmora::HarnessDialog*>(picker)->applyButton()->click();
        ASSERT_TRUE(waitUntil([&] { return reloads.size() == before + 1; }));
    };
    pickStatus(1);  // "启用"
    pickStatus(0);  // "全部状态"
    ASSERT_EQ(reloads.size(), 4);
    EXPECT_EQ(reloads[2].status, std::optional<std::optional<qint64>>(1));
    EXPECT_FALSE(reloads[2].groupId) << "a status choice keeps the group filter";
    ASSERT_TRUE(reloads[3].status.has_value()) << "a cleared status is given, as none";
    EXPECT_EQ(*reloads[3].status, std::nullopt);
    EXPECT_EQ(tab->state()->statusFilter(), std::nullopt);
}

TEST_F(PackageTabTest, CancellingADeleteSendsNothingAndAVersionWithoutIdIsRefused) {
    testing_support::ToastRecorder toasts;
    const auto ask = [&](std::optional<qint64> id, bool confirm) {
        framework::fireAndForget(
            tab->state()->confirmDelete(plugin(id, std::nullopt, std::nullopt)), "delete");
        QDialog* question = dialogNamed("packageDeleteDialog");
        ASSERT_TRUE(question);
        QStringList texts;
        for (QLabel* l : question->findChildren<QLabel*>()) texts << l->text();
        EXPECT_TRUE(texts.contains(QStringLiteral("删除 null vnull？")))
            << texts.join(u'|').toStdString();
        auto* dialog = static_cast<velmora::HarnessDialog*>(question);
        (confirm ? dialog->applyButton() : dialog->cancelButton())->click();
        ASSERT_TRUE(waitUntil([&] { return !question->isVisible(); }));
    };
    ask(5, false);
    QTest::qWait(20);
    EXPECT_TRUE(toasts.toasts.isEmpty());
    ask(std::nullopt, true);
    ASSERT_TRUE(waitUntil([&] { return !toasts.toasts.isEmpty(); }));
    EXPECT_EQ(toasts.toasts, QStringList{QStringLiteral("删除失败：该版本没有 id")});
    EXPECT_TRUE(reloads.isEmpty());
}

TEST(HarnessPackageDraftTest, InstallableVersionsNeedAnAllowedAddressAndADigest) {
    const QString digest(64, u'a');
    const struct {
        const char* id;
        const char* url;
        const char* group;
        qint64 status;
        QString sha;
        const char* problem;
    } cases[] = {
        {"", "https://h/p.zip", "expert", 0, {}, "ID、版本号、包下载地址为必填项"},
        {"p", "", "expert", 0, {}, "ID、版本号、包下载地址为必填项"},
        {"p", "https://h/p.zip", "", 0, {}, "请选择分组"},
        {"p", "https://h/p.zip", "expert", 0, {}, ""},
        {"p", "http://h.example/p.zip", "expert", 2, {}, ""},
        {"p",
         "https://h/p.zip",
         "expert",
         1,
         {},
         "自动安装或上架的版本需要 https 下载地址和 SHA256"},
        {"p", "http://h.example/p.zip", "expert", 3, digest,
         "自动安装或上架的版本需要 https 下载地址和 SHA256"},
        {"p", "https://h/p.zip", "expert", 1, digest.left(63) + u'g',
         "自动安装或上架的版本需要 https 下载地址和 SHA256"},
        {"p", "https://h/p.zip", "expert", 1, digest.toUpper(), ""},
        {"p", "http://127.0.0.1:9/p.zip", "expert", 3, digest, ""},
    };
    for (const auto& c : cases) {
        HarnessPackageDraft d;
        d.packageId = QString::fromLatin1(c.id);
        d.version = QStringLiteral("1.0.0");
        d.artifactUrl = QString::fromLatin1(c.url);
        d.groupId = QString::fromLatin1(c.group);
        d.status = c.status;
        d.digest = c.sha;
        EXPECT_EQ(d.problem(), QString::fromUtf8(c.problem)) << c.url << " " << c.status;
    }
}

TEST(HarnessPackageDraftTest, ListsAreJsonArraysAndRecordsLoadWithoutDuplicates) {
    EXPECT_EQ(velmora::harnessPackageListText({}), QStringLiteral("[]"));
    EXPECT_EQ(velmora::harnessPackageListText({"shell", "local_fs"}),
              QStringLiteral(R"(["shell","local_fs"])"));
    const QString hostile = QStringLiteral(R"(a"b\c)");
    const framework::Json parsed =
        framework::Json::parse(velmora::harnessPackageListText({hostile}).toStdString());
    EXPECT_EQ(parsed, framework::Json::array({R"(a"b\c)"}));

    HarnessPluginPackage p = plugin(9, QStringLiteral("core"), QStringLiteral("1.0"));
    p.requiredCapabilitiesJson = QStringLiteral(R"(["bash","shell","bash"])");
    const HarnessPackageDraft d = HarnessPackageDraft::from(HarnessPackageRecord(p), 2);
    EXPECT_EQ(d.kind, 0) << "a record's own kind wins over the selected one";
    EXPECT_TRUE(d.editing);
    EXPECT_EQ(d.capabilities, (QList<QString>{"bash", "shell"}));
    EXPECT_TRUE(d.platforms.isEmpty());
    EXPECT_EQ(d.status, 1);
    EXPECT_EQ(HarnessPackageDraft::from(std::nullopt, 2).kind, 2);
}

TEST_F(PackageTabTest, TheEditorLocksAnEditedVersionAndARefusalKeepsItOpenWithItsInput) {
    testing_support::ToastRecorder toasts;
    HarnessPluginPackage p = plugin(9, QStringLiteral("core"), QStringLiteral("1.0"));
    p.groupId = QStringLiteral("hospital-ops");
    p.requiredCapabilitiesJson = QStringLiteral(R"(["bash"])");
    p.status = 1;
    framework::fireAndForget(tab->state()->showPackageEditDialog(HarnessPackageRecord(p)), "edit");
    QDialog* editor = dialogNamed("packageEditDialog");
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("编辑 Plugin 包"));
    EXPECT_TRUE(editor->findChild<QLineEdit*>(QStringLiteral("packageIdField"))->isReadOnly());
    EXPECT_TRUE(editor->findChild<QLineEdit*>(QStringLiteral("packageVersionField"))->isReadOnly());
    auto* group = editor->findChild<QComboBox*>(QStringLiteral("packageGroupField"));
    EXPECT_FALSE(group->isEnabled());
    EXPECT_EQ(group->currentIndex(), -1) << "no group has that id";
    QStringList chips;
    for (auto* chip : editor->findChildren<QToolButton*>(QStringLiteral("packageCapabilityChip"))) {
        chips << chip->text() + (chip->isChecked() ? QStringLiteral("*") : QString());
    }
    EXPECT_EQ(chips, (QStringList{"⚠ bash*", "local_fs", "python", "shell"}));
    EXPECT_EQ(editor->findChild<QLineEdit*>(QStringLiteral("packageScenarioField")), nullptr);

    auto* url = editor->findChild<QLineEdit*>(QStringLiteral("packageUrlField"));
    QTest::keyClicks(url, QStringLiteral("https://h/p.zip"));
    static_cast<velmora::HarnessDialog*>(editor)->applyButton()->click();
    EXPECT_EQ(toasts.toasts,
              QStringList{QStringLiteral("自动安装或上架的版本需要 https 下载地址和 SHA256")});
    EXPECT_TRUE(editor->isVisible()) << "the editor stays open";
    EXPECT_EQ(url->text(), QStringLiteral("https://h/p.zip"));
    static_cast<velmora::HarnessDialog*>(editor)->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !editor->isVisible(); }));
    QTest::qWait(20);
    EXPECT_EQ(toasts.toasts.size(), 1) << "cancelling says nothing";
    EXPECT_TRUE(reloads.isEmpty());
}

TEST_F(PackageTabTest, ANewVersionOfTheSelectedScenarioKindStartsAutoInstalled) {
    tab->findChildren<QToolButton*>(QStringLiteral("packageKindSegment"))[2]->click();
    framework::fireAndForget(tab->state()->showPackageEditDialog(), "edit");
    QDialog* editor = dialogNamed("packageEditDialog");
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("新增 Scenario 包版本"));
    auto* id = editor->findChild<QLineEdit*>(QStringLiteral("packageIdField"));
    EXPECT_EQ(id->accessibleName(), QStringLiteral("Scenario ID *"));
    EXPECT_EQ(id->placeholderText(), QStringLiteral("如 moca-assessment"));
    EXPECT_FALSE(id->isReadOnly());
    EXPECT_TRUE(editor->findChild<QLineEdit*>(QStringLiteral("packageScenarioField")));
    EXPECT_TRUE(editor->findChild<QWidget*>(QStringLiteral("packageWorkflowField")));
    EXPECT_EQ(editor->findChild<QComboBox*>(QStringLiteral("packageStatusField"))->currentText(),
              QStringLiteral("自动下载安装"));
    static_cast<velmora::HarnessDialog*>(editor)->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !editor->isVisible(); }));
}

}  // namespace
