#include "widgets/permission/expert_detail_screen.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

#include "framework/platform/form_builder_fields.h"
#include "framework/platform/text_input_box.h"
#include "framework/widgets/bottom_sheet_overlay.h"
#include "framework/widgets/page_app_bar.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "widgets/api/permission_api.h"
#include "widgets/permission/expert_permissions.h"

namespace {

const QString kDetailApp = QStringLiteral("morvanet_research_desktop");

class ExpertDetailScreenTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        loginAs(server->settings().adminPhone, server->settings().adminPassword);
        api = std::make_shared<widgets::PermissionApi>(dioClient);
        window.resize(900, 800);
        window.show();
    }
    qint64 seeded(int i) const {
        return server->database()
            .accountByPhone(QStringLiteral("136000000%1").arg(i, 2, 10, QLatin1Char('0')))
            ->id;
    }
    widgets::ExpertDetailScreen* open(int seed, qint64 type, qint64 viewerType = 0) {
        auto* screen = new widgets::ExpertDetailScreen(api, {viewerType, [] { return true; }},
                                                       kDetailApp, seeded(seed), type, &window);
        screen->resize(window.size());
        screen->show();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return screen->account() && screen->findChild<widgets::ExpertPermissions*>(); },
            10000));
        return screen;
    }
    static QStringList radioLabels(QWidget* sheet, const QString& name) {
        for (auto* g : sheet->findChildren<framework::FormBuilderRadioGroup*>()) {
            if (g->name() != name) continue;
            QStringList out;
            for (QRadioButton* b : g->buttons()) out << b->text();
            return out;
        }
        return {};
    }

    std::shared_ptr<widgets::PermissionApi> api;
    QWidget window;
};

TEST_F(ExpertDetailScreenTest, ShowsTheAccountAndItsTreeAndEditsWithAnUnchangedPassword) {
    auto* screen = open(5, 100);
    auto* bar = screen->findChild<framework::PageAppBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->title()->text(), QStringLiteral("用户详情"));
    EXPECT_TRUE(screen->editButton()->isVisible());
    EXPECT_EQ(screen->findUserPermission().permission, "[]") << "no grant stored";

    auto* sheet = screen->showEditSheet();
    QWidget* content = sheet->content();
    EXPECT_EQ(radioLabels(content, "type"), (QStringList{"管理员", "专家"}));
    EXPECT_EQ(content->findChildren<framework::FormBuilderTextField*>().size(), 2)
        << "nickname and password";
    auto* nick = content->findChildren<framework::FormBuilderTextField*>().first();

    nick->setValue("x");
    content->findChildren<QPushButton*>().last()->click();
    EXPECT_TRUE(server->requestsTo("/workbench/updateUserInfo").isEmpty()) << "one character";

    // Enter in the nickname saves as the button does.
    nick->setValue("新昵称");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return content->findChildren<QPushButton*>().last()->isVisible(); }, 10000));
    QTest::keyClick(nick->input()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->account()->nickName == "新昵称"; }, 10000));
    const auto body = server->requestsTo("/workbench/updateUserInfo").last().body;
    EXPECT_EQ(body["password"], "") << "an untouched password is sent empty";
    EXPECT_EQ(body["status"], server->database().accountById(seeded(5))->status);
}

TEST_F(ExpertDetailScreenTest, OnlyASuperAdministratorEditsOneAndSeesEveryType) {
    EXPECT_FALSE(open(29, 1000)->editButton()->isVisible()) << "an administrator's view";
    auto* screen = open(29, 1000, 1000);
    ASSERT_TRUE(screen->editButton()->isVisible());
    QWidget* content = screen->showEditSheet()->content();
    EXPECT_EQ(radioLabels(content, "type"),
              (QStringList{"超管理员", "管理员", "专家", "个人", "用户", "访客", "测试"}));
    EXPECT_EQ(content->findChildren<framework::FormBuilderTextField*>().size(), 1)
        << "no password field";
}

}  // namespace
