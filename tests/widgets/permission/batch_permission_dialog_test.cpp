#include "widgets/permission/batch_permission_dialog.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "widgets/api/permission_api.h"
#include "widgets/permission/permission_tree_model.h"

namespace {

using testing_support::runTask;

const QString kBatchApp = QStringLiteral("morvanet_research_desktop");

class BatchPermissionDialogTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        loginAs(server->settings().adminPhone, server->settings().adminPassword);
        api = std::make_shared<widgets::PermissionApi>(dioClient);
        toastHandle = framework::Application::on(
            framework::EventType::toast,
            [this](const QVariant& text) { toasts << text.toString(); }, true);
    }
    void TearDown() override {
        framework::Application::off(framework::EventType::toast, toastHandle);
        NetworkTest::TearDown();
    }
    qint64 seeded(int i) const {
        return server->database()
            .accountByPhone(QStringLiteral("136000000%1").arg(i, 2, 10, QLatin1Char('0')))
            ->id;
    }
    QPointer<widgets::BatchPermissionDialog> open(QList<qint64> ids, QString app = kBatchApp) {
        auto* dialog = new widgets::BatchPermissionDialog(api, "demo", std::move(ids),
                                                          std::move(app), [this] { ++done; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isLoading(); }, 10000));
        return dialog;
    }
    QString stored(qint64 id) {
        return runTask(api->queryUserAppPermissions(id, kBatchApp)).permission;
    }

    std::shared_ptr<widgets::PermissionApi> api;
    QStringList toasts;
    int done = 0;
    framework::EventBus::Handle toastHandle{};
};

TEST_F(BatchPermissionDialogTest, SavesEveryAccountInTurnAndCountsTheFailures) {
    const QList<qint64> ids = {seeded(1), seeded(4), seeded(5)};
    QPointer<widgets::BatchPermissionDialog> dialog = open(ids);
    ASSERT_EQ(dialog->model()->rowCount(), 3);
    dialog->model()->setData(dialog->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    const QString grant = widgets::PermissionTree::encode(dialog->model()->roots());
    dialog->save();
    EXPECT_TRUE(dialog->isSaving());
    ASSERT_TRUE(QTest::qWaitFor([&] { return done == 1; }, 10000));
    EXPECT_EQ(toasts.last(), "批量设置完成: 成功 2, 失败 1");
    EXPECT_EQ(stored(ids[0]), grant);
    EXPECT_EQ(stored(ids[2]), grant) << "the account after the failing one is saved too";
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, 1000)) << "the dialog closed";
}

TEST_F(BatchPermissionDialogTest, ClosedMidwayTheSavesGoOnSilently) {
    const QList<qint64> ids = {seeded(5), seeded(6)};
    QPointer<widgets::BatchPermissionDialog> dialog = open(ids);
    server->injectFault("/workbench/updateUserPermission", {.delayMs = 200});
    dialog->save();
    delete dialog.data();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server->requestsTo("/workbench/updateUserPermission").size() == 2; }, 10000));
    QTest::qWait(100);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(toasts.join(u'|').contains("批量设置完成"));
}

TEST_F(BatchPermissionDialogTest, AnAppTheTenantLacksGivesAnEmptyTree) {
    QPointer<widgets::BatchPermissionDialog> dialog = open({seeded(5)}, "unknown_app");
    EXPECT_EQ(dialog->model()->rowCount(), 0);
    delete dialog.data();

    server->injectFault("/workbench/queryAppPermissions/demo/100",
                        {.envelopeCode = 500, .errorMsg = "忙"});
    dialog = open({seeded(5)});
    EXPECT_TRUE(toasts.last().startsWith("加载权限配置失败: ")) << toasts.last().toStdString();
    delete dialog.data();
}

}  // namespace
