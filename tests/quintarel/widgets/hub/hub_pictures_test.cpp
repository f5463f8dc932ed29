// Pictures of the skill hub over the stand-in, for a reviewer: each screen is checked for what
// it must show, and written as a PNG into the folder HUB_PICTURES_DIR names (nothing is written
// without it).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include "framework/platform/toast_overlay.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/bottom_sheet_overlay.h"
#include "quintarel/core/learning/skill_registry.h"
#include "quintarel/data/skill_repository.h"
#include "quintarel/stores/murn_skill_hub_store.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/support/hub_screen_fixture.h"
#include "quintarel/widgets/hub/detail_panels.h"
#include "quintarel/widgets/hub/hub_store_lists.h"
#include "quintarel/widgets/hub/market_home_tab.h"
#include "quintarel/widgets/hub/market_skill_card.h"
#include "quintarel/widgets/hub/murn_install_picker.h"
#include "quintarel/widgets/hub/my_skills_tab.h"
#include "quintarel/widgets/hub/publish_skill_dialog.h"
#include "quintarel/widgets/murn_skill_hub.h"
#include "support/network_fixture.h"
#include "support/run_task.h"

namespace quintarel {
namespace {

using testing_support::runTask;
using testing_support::waitUntil;

class HubPicturesTest : public quintarel_testing::HubScreenTest {
protected:
    void SetUp() override {
        HubScreenTest::SetUp();
        framework::AppTheme::instance().install(framework::Brightness::Light);
    }

    template <class W>
    W* show(W* widget, QSize size) {
        holder.reset(widget);
        widget->resize(size);
        widget->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(widget));
        return widget;
    }
    MurnSkillHub* showHub(bool presentation, QSize size) {
        runTask(services.murns->initialize({first, second}));
        auto* hub = show(new MurnSkillHub(presentation, services), size);
        EXPECT_TRUE(waitUntil([&] { return hub->isReady() && hub->marketHomeTab(); }));
        return hub;
    }
    // The first market card, once it is laid out.
    static MarketSkillCard* firstCard(MarketHomeTab* tab) {
        MarketSkillCard* card = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            QApplication::processEvents();
            tab->skillList()->list()->relayout();
            card = dynamic_cast<MarketSkillCard*>(tab->skillList()->cardAt(0));
            return card != nullptr;
        }));
        return card;
    }
    SkillEntry localSkill(const QString& name, const QString& description) {
        SkillEntry entry;
        entry.name = name;
        entry.description = description;
        entry.content = "1. 读取量表\n2. 汇总得分";
        entry.createdBy = "user";
        entry.tags = {"量表", "汇总"};
        entry.createdAt = QDateTime::currentDateTime();
        return runTask(services.registry->create(QString::number(first.id), first.dir, entry));
    }
    // Lets layout and animations settle, then grabs the widget's window.
    static QImage picture(QWidget* widget, const QString& name) {
        QTest::qWait(400);
        const QImage image = widget->window()->grab().toImage();
        EXPECT_FALSE(image.isNull()) << name.toStdString();
        const QString dir = qEnvironmentVariable("HUB_PICTURES_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            EXPECT_TRUE(image.save(QDir(dir).filePath(name + QStringLiteral(".png"))))
                << name.toStdString();
        }
        return image;
    }

    std::unique_ptr<QWidget> holder;
};

TEST_F(HubPicturesTest, DesktopHubWithADetailPaneAndItsThreeTabs) {
    localSkill("scale-summary", "汇总量表得分");
    MurnSkillHub* hub = showHub(true, {1232, 736});
    ASSERT_TRUE(hub->isDesktop());
    MarketHomeTab* home = hub->marketHomeTab();
    MarketSkillCard* card = firstCard(home);
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 120));
    ASSERT_TRUE(waitUntil([&] { return home->detailPanel() != nullptr; }));
    auto* pane = qobject_cast<SkillDetailPanel*>(home->detailPanel());
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(waitUntil([&] { return pane->isVisible(); }));
    EXPECT_EQ(pane->width(), 360);
    picture(hub, "hub_desktop_detail_pane");

    for (int tab : {1, 2}) {
        hub->setCurrentTab(tab);
        EXPECT_EQ(hub->tabs()->currentIndex(), tab);
        picture(hub, QStringLiteral("hub_desktop_tab_%1").arg(tab + 1));
    }
}

TEST_F(HubPicturesTest, MobileHubAndItsDetailSheet) {
    MurnSkillHub* hub = showHub(false, {719, 800});
    ASSERT_FALSE(hub->isDesktop());
    picture(hub, "hub_mobile_719");

    MarketSkillCard* card = firstCard(hub->marketHomeTab());
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 120));
    framework::BottomSheetOverlay* sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        sheet = hub->window()->findChild<framework::BottomSheetOverlay*>();
        return sheet && sheet->findChild<SkillDetailPanel*>();
    }));
    EXPECT_NEAR(sheet->share(), 0.75, 1e-9);
    picture(hub, "hub_mobile_detail_sheet");
}

TEST_F(HubPicturesTest, InstallPickerAndPublishDialog) {
    const SkillEntry mine = localSkill("scale-summary", "汇总量表得分");
    start();
    const MarketSkillItem item = services.skills->marketSkills().first();
    MarketSkillDetail detail;
    detail.id = item.id;
    detail.displayName = item.displayName;
    auto* picker = show(new MurnInstallPicker(detail, services), {420, 360});
    ASSERT_TRUE(waitUntil([&] { return !picker->isLoading(); }));
    EXPECT_NE(picker->findChild<QWidget*>("pickerRow:" + QString::number(second.id)), nullptr);
    picture(picker, "hub_install_picker");

    auto* dialog = show(new PublishSkillDialog(mine, services.skills), {420, 520});
    EXPECT_EQ(dialog->nameField()->text(), "scale-summary");
    picture(dialog, "hub_publish_dialog");
}

// "我创建的" → "发布到市场" → "发布": the stand-in records the body and the hub says "发布成功！".
TEST_F(HubPicturesTest, PublishingFromMySkillsRecordsTheBodyAndSaysSo) {
    const SkillEntry mine = localSkill("scale-summary", "汇总量表得分");
    MurnSkillHub* hub = showHub(true, {1232, 736});
    hub->setCurrentTab(2);
    auto* tab = hub->findChild<MySkillsTab*>();
    ASSERT_NE(tab, nullptr);
    QToolButton* publish = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        QApplication::processEvents();
        tab->list()->relayout();
        QWidget* row = tab->list()->liveWidget(mine.id);
        publish = row ? row->findChild<QToolButton*>("skillRowPublish") : nullptr;
        return publish != nullptr;
    }));
    EXPECT_EQ(publish->toolTip(), "发布到市场");
    QTest::mouseClick(publish, Qt::LeftButton);
    PublishSkillDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = hub->window()->findChild<PublishSkillDialog*>();
        return dialog && dialog->isVisible();
    }));
    EXPECT_EQ(dialog->windowTitle(), "发布到专长市场");
    picture(dialog, "hub_publish_dialog_from_my_skills");

    QTest::mouseClick(dialog->publishButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        const auto toasts = framework::ToastOverlay::of(tab)->toasts();
        return !toasts.isEmpty() && toasts.last()->text() == "发布成功！";
    }));
    const auto sent = server->requestsTo("/workbench/publishSkillMarket");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.last().body["name"], "scale-summary");
    EXPECT_EQ(sent.last().body["description"], "汇总量表得分");
    EXPECT_TRUE(runTask(services.repository->findById(mine.id))->marketSkillId);
    picture(hub, "hub_published_toast");
}

}  // namespace
}  // namespace quintarel
