#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "client/app/router.h"
#include "client/features/murn/murn_chat_page_fixture.h"
#include "framework/config/application.h"
#include "framework/platform/toast_overlay.h"
#include "quintarel/pages/murn_config_page/murn_config_page.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/widgets/setting/murn_settings_dialog.h"
#include "quintarel/widgets/setting/murn_settings_shell.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace client {
namespace {

using framework::Application;
using testing_support::waitUntil;

// The configuration route and the settings dialog in the running application, signed in.
class MurnConfigRouteTest : public testing_support::MurnChatPageTest {
protected:
    void TearDown() override {
        for (QCoro::Task<QVariant>& push : _configPushes) pending.push_back(std::move(push));
        _configPushes.clear();
        MurnChatPageTest::TearDown();
        for (QCoro::Task<QVariant>& push : pending) testing_support::runTask(std::move(push));
    }
    quintarel::MurnConfigPage* openConfig(const QString& id) {
        _configPushes.push_back(router().push(QStringLiteral("/murns/") + id + "/config"));
        quintarel::MurnConfigPage* page = nullptr;
        waitUntil([&] { return (page = window->findChild<quintarel::MurnConfigPage*>()); });
        return page;
    }
    QStringList windowToasts() const {
        QStringList texts;
        for (framework::ToastCard* card : framework::ToastOverlay::of(window.get())->toasts())
            texts.append(card->text());
        return texts;
    }

    std::vector<QCoro::Task<QVariant>> pending;

private:
    std::vector<QCoro::Task<QVariant>> _configPushes;
};

TEST_F(MurnConfigRouteTest, TheConfigRouteSavesTheMurnAndAnUnknownIdShowsMissing) {
    const models::MurnProfile murn = murns()->murns().first();
    quintarel::MurnConfigPage* page = openConfig(QString::number(murn.id));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->murnId(), murn.id);
    ASSERT_TRUE(
        waitUntil([&] { return page->form()->view() == quintarel::MurnConfigForm::View::tabs; }));
    EXPECT_EQ(page->title(), murn.name + " · 配置");
    page->findChild<QLineEdit*>("murnConfigName")->setText(QStringLiteral("路由改名"));
    QTest::mouseClick(page->findChild<QPushButton*>("murnConfigSave"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return toasts.contains("配置已保存"); }));
    EXPECT_EQ(page->title(), "路由改名 · 配置");
    EXPECT_EQ(murns()->findMurn(murn.id)->name, "路由改名");

    router().pop();
    quintarel::MurnConfigPage* missing = nullptr;
    pending.push_back(router().push(QStringLiteral("/murns/abc/config")));
    ASSERT_TRUE(waitUntil([&] {
        for (auto* candidate : window->findChildren<quintarel::MurnConfigPage*>())
            if (candidate->murnId() == -1) missing = candidate;
        return missing != nullptr;
    }));
    EXPECT_EQ(missing->title(), "助理配置");
    EXPECT_EQ(missing->form()->view(), quintarel::MurnConfigForm::View::missing);
}

TEST_F(MurnConfigRouteTest, TheRegisteredSettingsOpenOnSettingsForTheActiveMurn) {
    ASSERT_TRUE(Application::getIt().isRegistered<quintarel::MurnSettingsDialog>());
    auto dialog = Application::getIt().get<quintarel::MurnSettingsDialog>();
    dialog->show(window.get());
    auto* view = window->findChild<quintarel::MurnSettingsDialogView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->currentTab(), quintarel::MurnSettingsTab::settings);
    EXPECT_TRUE(view->isWideLayout());
    const std::optional<models::MurnProfile> active = murns()->activeMurn();
    ASSERT_TRUE(active.has_value());
    EXPECT_EQ(view->headerTitle()->text(), active->name);
    auto* form = view->findChild<quintarel::MurnConfigForm*>();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(waitUntil([&] { return form->view() == quintarel::MurnConfigForm::View::tabs; }));
    form->findChild<QLineEdit*>("murnConfigName")->setText(QStringLiteral("对话框改名"));
    form->_save();
    ASSERT_TRUE(waitUntil([&] { return windowToasts().contains("配置已保存"); }));
    EXPECT_EQ(view->headerTitle()->text(), "对话框改名");
}

}  // namespace
}  // namespace client
