#include "widgets/permission/expert_permissions.h"

#include <gtest/gtest.h>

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

const QString kExpertApp = QStringLiteral("morvanet_research_desktop");

class ExpertPermissionsTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        loginAs(server->settings().adminPhone, server->settings().adminPassword);
        api = std::make_shared<widgets::PermissionApi>(dioClient);
        modules = runTask(api->queryAppUserPermission(kExpertApp, 100));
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
    std::unique_ptr<widgets::ExpertPermissions> editor(qint64 userId, bool mayEdit = true) {
        framework::UserPermission grant;
        try {
            grant = runTask(api->queryUserAppPermissions(userId, kExpertApp));
        } catch (...) {
            grant.permission = QStringLiteral("[]");
        }
        return std::make_unique<widgets::ExpertPermissions>(
            api, [mayEdit] { return mayEdit; }, userId, kExpertApp, grant, modules);
    }
    static void tick(widgets::ExpertPermissions& e, const QModelIndex& index) {
        e.model()->setData(index, Qt::Checked, Qt::CheckStateRole);
    }
    QString storedGrant(qint64 userId) {
        return runTask(api->queryUserAppPermissions(userId, kExpertApp)).permission;
    }

    std::shared_ptr<widgets::PermissionApi> api;
    QList<models::PermissionModuleNodeData> modules;
    QStringList toasts;
    framework::EventBus::Handle toastHandle{};
};

TEST_F(ExpertPermissionsTest, OpensFromTheStoredGrantAndDropsModulesNoLongerOffered) {
    const auto e = editor(seeded(2));
    const auto* model = e->model();
    ASSERT_EQ(model->rowCount(), 3);
    const QModelIndex project = model->index(0, 0);
    EXPECT_EQ(model->data(model->index(0, 0, project), Qt::CheckStateRole), Qt::Checked);
    EXPECT_EQ(model->data(project, Qt::CheckStateRole), Qt::Unchecked) << "its own flag";
    EXPECT_FALSE(widgets::PermissionTree::encode(model->roots()).contains("legacy"));
}

TEST_F(ExpertPermissionsTest, SavesReachTheServerInTheOrderOfTheTicks) {
    const qint64 id = seeded(1);
    const auto e = editor(id);
    // The first save answers late; the second must not overtake it.
    server->injectFault("/workbench/updateUserPermission", {.delayMs = 400});
    tick(*e, e->model()->index(0, 0));
    tick(*e, e->model()->index(2, 0));
    const QString last = widgets::PermissionTree::encode(e->model()->roots());
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.count("修改成功") == 2; }, 10000));
    EXPECT_EQ(storedGrant(id), last);
    EXPECT_EQ(e->permission().permission, last);
    const auto sent = server->requestsTo("/workbench/updateUserPermission");
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(QString::fromStdString(sent.last().body["permission"].get<std::string>()), last);
}

TEST_F(ExpertPermissionsTest, AFailedSaveRedrawsTheStoredGrant) {
    const qint64 id = seeded(2);
    const auto e = editor(id);
    const QString before = storedGrant(id);
    server->injectFault("/workbench/updateUserPermission", {.envelopeCode = 500});
    tick(*e, e->model()->index(2, 0));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return e->model()->data(e->model()->index(2, 0), Qt::CheckStateRole) == Qt::Unchecked;
        },
        10000));
    EXPECT_FALSE(toasts.contains("修改成功"));
    EXPECT_EQ(storedGrant(id), before);
}

TEST_F(ExpertPermissionsTest, WithoutRightsATickChangesNothing) {
    const auto e = editor(seeded(1), false);
    tick(*e, e->model()->index(0, 0));
    EXPECT_EQ(toasts, QStringList{"您没有权限修改"});
    EXPECT_EQ(e->model()->data(e->model()->index(0, 0), Qt::CheckStateRole), Qt::Unchecked);
    EXPECT_TRUE(server->requestsTo("/workbench/updateUserPermission").isEmpty());
}

}  // namespace
