#include "client/features/device/device_screen.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include "client/features/device/device_bind_dialog.h"
#include "client/features/device/subject_list_widget.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/form_builder.h"
#include "framework/platform/form_builder_fields.h"
#include "framework/platform/paginator.h"
#include "framework/platform/service_locator.h"
#include "framework/platform/text_input_box.h"
#include "models/api/device_api.h"
#include "models/api/subject_api.h"
#include "support/auth_store_fixture.h"
#include "support/print_to.h"

namespace {

using testing_support::runTask;

TEST(DeviceTypeTest, SubTypeByName) {
    const struct {
        const char* name;
        int subType;
    } cases[] = {{"2301A-001", 1}, {"X3-2301A", 1}, {"ab2301Bcd", 1}, {"X6A-7", 2},
                 {"X6B", 2},       {"X6F00", 2},    {"X3-band", 3},   {"x3-lower", 1},
                 {"X6C", 1},       {"", 1},         {"Ring", 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(client::DeviceType::toSubType(QString::fromUtf8(c.name)), c.subType) << c.name;
    }
}

class DeviceScreenTest : public testing_support::AuthStoreTest {
protected:
    void SetUp() override {
        AuthStoreTest::SetUp();
        loginDemo();
        auto& locator = framework::getIt();
        locator.registerSingleton(std::shared_ptr<framework::AuthStore>(store.get(), [](auto*) {}));
        api = std::make_shared<models::DeviceApi>(dio);
    }
    void TearDown() override {
        page.reset();
        testing_support::waitUntil([this] { return dio->dio().requestsInFlight() == 0; });
        auto& locator = framework::getIt();
        locator.unregister<framework::AuthStore>();
        AuthStoreTest::TearDown();
    }
    client::DeviceScreen& open(qint64 deviceId = -1) {
        page = std::make_unique<client::DeviceScreen>(
            deviceId, api, appStore,
            std::shared_ptr<framework::AuthStore>(store.get(), [](auto*) {}),
            std::make_shared<models::SubjectApi>(dio));
        page->resize(1280, 800);
        page->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return page->devicePage().has_value(); }, 10000));
        return *page;
    }
    QList<framework::Json> pageBodies() const {
        QList<framework::Json> out;
        for (const auto& r : server->requestsTo(QStringLiteral("/user/queryDevicePage")))
            out.append(r.body);
        return out;
    }
    QList<framework::Json> saves() const {
        QList<framework::Json> out;
        for (const auto& r : server->requestsTo(QStringLiteral("/user/updateDeviceInfo")))
            out.append(r.body);
        return out;
    }
    // A device of the shown page by id.
    models::DeviceInfo shown(qint64 id) const {
        for (const auto& d : *page->devicePage()->result) {
            if (d.id == id) return d;
        }
        ADD_FAILURE() << "device " << id << " not on the page";
        return {};
    }
    QString bindText() const {
        return page->form()->field(QStringLiteral("userKey"))->value().toString();
    }
    void savePicture(const QString& name) {
        QTest::qWait(100);  // widgets added to a shown layout show from the event loop
        const QString folder = QDir::temp().filePath(QStringLiteral("export_screen_pictures"));
        QDir().mkpath(folder);
        page->grab().save(folder + u'/' + name);
    }
    // Picks the first subject with an account in the open bind dialog.
    bool chooseSubject() {
        auto* dialog = page->bindDialog();
        if (!dialog) return false;
        auto* list = dialog->subjectList();
        if (!QTest::qWaitFor([&] { return list->page().has_value(); }, 10000)) return false;
        for (int i = 0; i < list->tiles().size(); ++i) {
            list->tap(i);
            if (page->relationId() != QLatin1String("-1")) return true;
        }
        return false;
    }

    std::shared_ptr<models::DeviceApi> api;
    std::unique_ptr<client::DeviceScreen> page;
};

TEST_F(DeviceScreenTest, ListsTheTenantsDevicesByTypeKeywordAndPage) {
    auto& screen = open();
    ASSERT_TRUE(screen.devicePage()->result);
    EXPECT_EQ(screen.cards().size(), 16);
    EXPECT_EQ(screen.devicePage()->total(), 32);
    EXPECT_EQ(screen.paginator()->pageCount(), 2);
    EXPECT_EQ(pageBodies().first()["type"], 0);
    EXPECT_EQ(pageBodies().first()["productLine"], 1);
    savePicture(QStringLiteral("device_screen.png"));

    const int before = int(pageBodies().size());
    Q_EMIT screen.paginator()->pageChanged(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageBodies().size() > before; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.cards().size() == 16; }));
    EXPECT_EQ(screen.currentPage(), 2);
    EXPECT_EQ(pageBodies().last()["current"], 2);

    QTest::mouseClick(screen.typeToggle()->button(1), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageBodies().last()["type"] == 1; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.cards().size() == 7; }));
    EXPECT_EQ(screen.currentPage(), 1);
    for (const auto& d : *screen.devicePage()->result) EXPECT_EQ(d.type, 1);

    screen.searchField()->setText(QStringLiteral("nothing-like-this"));
    QTest::keyClick(screen.searchField(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.devicePage()->isEmpty(); }));
    EXPECT_EQ(pageBodies().last()["keyword"], "nothing-like-this");
    EXPECT_EQ(screen.listBody()->currentIndex(), 0) << "暂无设备";
    EXPECT_TRUE(screen.cards().isEmpty());
}

TEST_F(DeviceScreenTest, TheSidePanelShowsTheDeviceAndHidesTheNavigation) {
    auto& screen = open();
    // Device 3 has no user, device 4 was reset after its binding, device 5 carries logs.
    struct Case {
        qint64 id;
        const char* chooseText;
        bool unbind;
        const char* resetColour;
    };
    for (const Case& c :
         {Case{3, "选择用户", false, "#888888"}, Case{4, "选择其他用户", true, "#E53935"},
          Case{5, "选择其他用户", true, "#888888"}}) {
        SCOPED_TRACE(c.id);
        screen.selectDevice(shown(c.id));
        ASSERT_NE(screen.sidePanel(), nullptr);
        EXPECT_FALSE(appStore->showNavBar());
        EXPECT_EQ(screen.chooseUserButton()->text(), QString::fromUtf8(c.chooseText));
        EXPECT_EQ(screen.unbindButton() != nullptr, c.unbind);
        EXPECT_TRUE(screen.resetLine()->styleSheet().contains(QString::fromUtf8(c.resetColour)));
        EXPECT_EQ(bindText(), QString::number(shown(c.id).userId));
    }
    QStringList lines;
    for (auto* label : screen.sidePanel()->findChildren<QLabel*>()) lines.append(label->text());
    EXPECT_TRUE(lines.contains(QStringLiteral("2026-01-05 绑定用户")));
    EXPECT_TRUE(lines.contains(QStringLiteral("2. 恢复出厂：未知")));
    savePicture(QStringLiteral("device_screen_panel.png"));

    screen.closePanel();
    EXPECT_EQ(screen.sidePanel(), nullptr);
    EXPECT_TRUE(appStore->showNavBar());
}

TEST_F(DeviceScreenTest, SavingBindsTheChosenSubjectAndReloadsUnderTheSameFilter) {
    auto& screen = open();
    QTest::mouseClick(screen.typeToggle()->button(1), Qt::LeftButton);
    screen.searchField()->setText(QStringLiteral("2301A"));
    QTest::keyClick(screen.searchField(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageBodies().last()["keyword"] == "2301A"; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.cards().size() == 6; }));
    screen.selectDevice(shown(3));

    // Opened and closed without a choice: the field keeps its text and -1 is sent.
    screen.openBindDialog();
    ASSERT_NE(screen.bindDialog(), nullptr);
    QTest::mouseClick(screen.bindDialog()->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.bindDialog() == nullptr; }));
    EXPECT_EQ(bindText(), "0");
    EXPECT_FALSE(screen.saveBody()) << "the device has no remark yet, and one is required";
    screen.form()->setValue(QStringLiteral("remark"), QStringLiteral("门诊借用"));
    const auto unchanged = screen.saveBody();
    ASSERT_TRUE(unchanged);
    EXPECT_EQ((*unchanged)["relationId"], -1);
    EXPECT_EQ((*unchanged)["userKey"], "0") << "an account id of 0 is an integer text";
    EXPECT_EQ((*unchanged)["subType"], 1);
    EXPECT_EQ((*unchanged)["cleanStrategy"], 0);

    screen.openBindDialog();
    ASSERT_TRUE(chooseSubject());
    const QString relation = screen.relationId();
    QTest::mouseClick(screen.bindDialog()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.bindDialog() == nullptr; }));
    const QString chosen = bindText();
    EXPECT_NE(chosen, "0");
    EXPECT_FALSE(screen.shownSubjectName().isEmpty());

    const int reloads = int(pageBodies().size());
    QTest::mouseClick(screen.saveButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.sidePanel() == nullptr; }, 10000));
    ASSERT_EQ(saves().size(), 1);
    const framework::Json body = saves().first();
    EXPECT_EQ(body["userKey"], chosen.toStdString());
    EXPECT_EQ(body["relationId"], relation.toLongLong());
    EXPECT_EQ(body["id"], 3);
    ASSERT_GT(pageBodies().size(), reloads);
    EXPECT_EQ(pageBodies().last()["keyword"], "2301A") << "the reload keeps the filter";
    EXPECT_EQ(pageBodies().last()["type"], 1);
    EXPECT_TRUE(appStore->showNavBar());
    EXPECT_EQ(runTask(api->queryDeviceInfo(3)).userId, chosen.toLongLong());

    // A choice of an earlier opening does not carry over to another device's dialog.
    screen.selectDevice(shown(8));
    screen.openBindDialog();
    QTest::mouseClick(screen.bindDialog()->confirmButton(), Qt::LeftButton);
    EXPECT_EQ(bindText(), QString::number(shown(8).userId));
    EXPECT_TRUE(screen.shownSubjectName().isEmpty());
}

TEST_F(DeviceScreenTest, UnbindAsksFirstAndSendsMinusOne) {
    auto& screen = open();
    screen.selectDevice(shown(4));
    ASSERT_NE(screen.unbindButton(), nullptr);
    QTest::mouseClick(screen.unbindButton(), Qt::LeftButton);
    framework::ConfirmDialog* confirm = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        confirm = screen.findChild<framework::ConfirmDialog*>();
        return confirm != nullptr && confirm->isVisible();
    }));
    QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.sidePanel() == nullptr; }, 10000));
    ASSERT_EQ(saves().size(), 1);
    const framework::Json body = saves().first();
    EXPECT_EQ(body["userKey"], -1);
    EXPECT_EQ(body["relationId"], -1);
    EXPECT_EQ(body["id"], 4);
    EXPECT_FALSE(body.contains("subType"));
    EXPECT_EQ(runTask(api->queryDeviceInfo(4)).userId, 0);
}

TEST_F(DeviceScreenTest, InvalidInputOrAFailedSaveKeepThePanel) {
    auto& screen = open();
    screen.selectDevice(shown(5));
    struct Case {
        const char* key;
        const char* text;
        bool valid;
    };
    for (const Case& c :
         {Case{"userKey", "5", true}, Case{"userKey", "abc", false}, Case{"userKey", "", false},
          Case{"name", "x", false}, Case{"remark", "", false}, Case{"name", "改名", true}}) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        const QString key = QString::fromUtf8(c.key);
        const QVariant before = screen.form()->field(key)->value();
        screen.form()->setValue(key, QString::fromUtf8(c.text));
        EXPECT_EQ(screen.saveBody().has_value(), c.valid);
        screen.form()->setValue(key, before);
    }
    screen.form()->setValue(QStringLiteral("userKey"), QStringLiteral("abc"));
    QTest::mouseClick(screen.saveButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(saves().isEmpty()) << "an invalid form sends nothing";

    screen.form()->setValue(QStringLiteral("userKey"), QStringLiteral("12"));
    screen.form()->setValue(QStringLiteral("remark"), QStringLiteral("新的备注"));
    server->injectFault(QStringLiteral("/user/updateDeviceInfo"), {.envelopeCode = 500});
    // Enter in a field saves as the button does.
    auto* name =
        static_cast<framework::FormBuilderTextField*>(screen.form()->field(QStringLiteral("name")));
    QTest::keyClick(name->input()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saves().size() == 1; }));
    testing_support::waitUntil([this] { return dio->dio().requestsInFlight() == 0; });
    QCoreApplication::processEvents();
    ASSERT_NE(screen.sidePanel(), nullptr);
    EXPECT_EQ(screen.form()->field(QStringLiteral("remark"))->value(), "新的备注");
}

TEST_F(DeviceScreenTest, APreselectedDeviceOpensInThePanel) {
    {
        auto& screen = open(4);
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen.sidePanel() != nullptr; }, 10000));
        EXPECT_EQ(screen.selected()->id, 4);
        EXPECT_FALSE(appStore->showNavBar());
    }
    auto& missing = open(99);
    testing_support::waitUntil([this] { return dio->dio().requestsInFlight() == 0; });
    QCoreApplication::processEvents();
    EXPECT_EQ(missing.sidePanel(), nullptr);
    EXPECT_FALSE(missing.cards().isEmpty());

    // Left before the device arrives (a popped page is hidden until it is deleted): the sidebar
    // of the page shown next stays.
    page.reset();
    appStore->setShowNavBar(true);
    page = std::make_unique<client::DeviceScreen>(
        4, api, appStore, std::shared_ptr<framework::AuthStore>(store.get(), [](auto*) {}),
        std::make_shared<models::SubjectApi>(dio));
    page->show();
    page->hide();
    ASSERT_TRUE(testing_support::waitUntil([this] { return page->selected().has_value(); }));
    EXPECT_TRUE(appStore->showNavBar());
}

}  // namespace
