#include "quintarel/widgets/create_murn_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "devserver/http_types.h"
#include "framework/platform/toast_overlay.h"
#include "models/stores/item_store.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/support/murn_pages_fixture.h"
#include "support/app_look.h"
#include "support/focus_ring.h"
#include "support/run_task.h"

namespace quintarel {
namespace {

using testing_support::waitUntil;

TEST(CreateMurnDialogRules, NamesAreValidatedOnTheirTrimmedLength) {
    for (const auto& [name, message] :
         std::initializer_list<std::pair<QString, std::optional<QString>>>{
             {"", QStringLiteral("请输入助理名称")},
             {"   ", QStringLiteral("请输入助理名称")},
             {" 科 ", QStringLiteral("名称至少 2 个字")},
             {"科研", std::nullopt},
             {QStringLiteral("😀😀"), std::nullopt},
             {"!!", std::nullopt}})
        EXPECT_EQ(CreateMurnDialog::validateName(name), message) << name.toStdString();
}

TEST(CreateMurnDialogRules, DirectoryNamesKeepEightCodePointsAndReplaceTheRest) {
    for (const auto& [name, dir] : std::initializer_list<std::pair<QString, QString>>{
             {QStringLiteral("科研 助手 Alpha"), QStringLiteral("murn_科研_助手_Al_42")},
             {QStringLiteral("!!"), QStringLiteral("murn____42")},
             {QStringLiteral("😀😀"), QStringLiteral("murn______42")},
             {QStringLiteral("abcdefghij"), QStringLiteral("murn_abcdefgh_42")}})
        EXPECT_EQ(CreateMurnDialog::_buildDirName(name, 42), dir) << name.toStdString();
}

TEST(CreateMurnDialogRules, TheFirstPackageOfEachLanguageGivesItsOption) {
    EXPECT_TRUE(CreateMurnDialog::_getLanguageOptions(nullptr).isEmpty());
    models::ItemStore items;
    QList<models::PackageConfigNodeData> packages;
    for (const auto& [text, language] : std::initializer_list<std::pair<QString, qint64>>{
             {"中文", 1}, {"English", 2}, {"简体", 1}}) {
        models::PackageConfigNodeData package;
        package.text = text;
        package.language = language;
        packages.append(package);
    }
    items.setMurnPackages(packages);
    EXPECT_EQ(CreateMurnDialog::_getLanguageOptions(&items),
              (QList<CreateMurnDialog::LanguageOption>{{"中文", 1}, {"English", 2}}));
}

class CreateMurnDialogTest : public quintarel_testing::MurnPagesTest {
protected:
    CreateMurnDialog* open() {
        host = std::make_unique<QWidget>();
        host->resize(1280, 800);
        host->show();
        dialog = CreateMurnDialog::open(host.get(), pages);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        return dialog;
    }
    QStringList toastTexts(QWidget* window) const {
        QStringList texts;
        for (framework::ToastCard* card : framework::ToastOverlay::of(window)->toasts())
            texts.append(card->text() + "|" + card->property("tone").toString());
        return texts;
    }
    void TearDown() override {
        delete dialog.data();
        host.reset();
        MurnPagesTest::TearDown();
    }
    std::unique_ptr<QWidget> host;
    QPointer<CreateMurnDialog> dialog;
};

TEST_F(CreateMurnDialogTest, CreatesACustomMurnForTheSignedInAccount) {
    open();
    EXPECT_TRUE(dialog->languageChips().isEmpty()) << "no item store: no language section";
    dialog->nameField()->setText("  科研 助手  ");
    dialog->domainChips()[1]->click();
    dialog->domainChips()[0]->click();
    dialog->domainChips()[1]->click();
    dialog->domainChips()[1]->click();
    EXPECT_EQ(dialog->selectedDomains(), (QStringList{"临床", "科研"}));
    EXPECT_TRUE(dialog->iconTiles()[0]->property("selected").toBool()) << "assistant first";
    dialog->iconTiles()[1]->click();
    EXPECT_FALSE(dialog->iconTiles()[0]->property("selected").toBool());
    EXPECT_TRUE(dialog->iconTiles()[1]->property("selected").toBool());
    dialog->colourCircles()[2]->click();
    EXPECT_TRUE(dialog->colourCircles()[2]->property("selected").toBool());
    dialog->descriptionField()->setPlainText("   ");
    const qsizetype before = services.murns->murns().size();
    QTest::mouseClick(dialog->createButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    ASSERT_EQ(services.murns->murns().size(), before + 1);
    const models::MurnProfile created = services.murns->murns().last();
    EXPECT_EQ(created.name, "科研 助手");
    EXPECT_EQ(created.icon, framework::ResIcons::science);
    EXPECT_EQ(created.color, 3);
    EXPECT_EQ(created.domains, (QList<QString>{"临床", "科研"}));
    EXPECT_FALSE(created.description);
    EXPECT_EQ(created.type, models::MurnType::custom);
    const framework::Json body = server->requestsTo("/workbench/saveMurnProfile").last().body;
    EXPECT_EQ(body["userId"], server->database().demoAccountId());
    EXPECT_TRUE(toastTexts(host.get())
                    .contains(framework::ResIcons::label(framework::ResIcons::science) +
                              " 科研 助手 已创建|success"));
}

TEST_F(CreateMurnDialogTest, TabLeavesTheDescriptionForTheSwitchAndTheButtons) {
    open();
    dialog->activateWindow();
    QPlainTextEdit* description = dialog->descriptionField();
    description->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitUntil([&] { return description->hasFocus(); }));
    QTest::keyClicks(description, "notes");
    const QList<QWidget*> order{dialog->externalWorkspaceSwitch(), dialog->cancelButton(),
                                dialog->createButton()};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    EXPECT_EQ(description->toPlainText(), "notes");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), description);
}

// Under the application's look an icon tile or a colour circle that has the keyboard, chosen or
// not, shows it, and focusing it moves nothing.
TEST_F(CreateMurnDialogTest, AFocusedIconTileOrColourCircleIsRinged) {
    const testing_support::AppThemeInstalled look;
    open();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    for (QWidget* control : {static_cast<QWidget*>(dialog->iconTiles()[0]),
                             static_cast<QWidget*>(dialog->iconTiles()[1]),
                             static_cast<QWidget*>(dialog->colourCircles()[0]),
                             static_cast<QWidget*>(dialog->colourCircles()[1])}) {
        const QRect before = control->geometry();
        EXPECT_GT(testing_support::pixelsChangedByFocus(control, nullptr, dialog->nameField()), 20)
            << control->objectName().toStdString() << " selected "
            << control->property("selected").toBool();
        EXPECT_TRUE(control->hasFocus());
        EXPECT_EQ(control->geometry(), before) << control->objectName().toStdString();
    }
}

TEST_F(CreateMurnDialogTest, AnInvalidNameBlocksTheSubmitWithItsMessage) {
    open();
    dialog->nameField()->setText(" 科 ");
    const qsizetype saves = server->requestsTo("/workbench/saveMurnProfile").size();
    QTest::mouseClick(dialog->createButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->nameError()->isVisible());
    EXPECT_EQ(dialog->nameError()->text(), "名称至少 2 个字");
    EXPECT_FALSE(dialog->isSubmitting());
    EXPECT_EQ(server->requestsTo("/workbench/saveMurnProfile").size(), saves);
}

TEST_F(CreateMurnDialogTest, AHostileDirectoryFromTheServerBecomesTheMurnsOwnFolder) {
    server->injectFault(
        "/workbench/saveMurnProfile",
        devserver::Fault{.body = QByteArray(R"({"code":200,"errorMsg":null,)"
                                            R"("data":{"id":77,"name":"x",)"
                                            R"("type":"custom","dirName":"../x"}})")});
    open();
    dialog->nameField()->setText("科研助手");
    QTest::mouseClick(dialog->createButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    ASSERT_TRUE(services.murns->findMurn(77));
    EXPECT_EQ(services.murns->findMurn(77)->dir, "murn_77");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("account/x")));
}

TEST_F(CreateMurnDialogTest, AFailedSaveKeepsTheDialogOpenWithTheStoresReason) {
    server->injectFault("/workbench/saveMurnProfile", devserver::Fault{.nullData = true});
    open();
    dialog->nameField()->setText("科研助手");
    const qsizetype before = services.murns->murns().size();
    QTest::mouseClick(dialog->createButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog.isNull() || !dialog->isSubmitting(); }));
    ASSERT_FALSE(dialog.isNull());
    EXPECT_EQ(services.murns->murns().size(), before);
    const QStringList toasts = toastTexts(dialog);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts[0].startsWith("创建失败：") && toasts[0].endsWith("|error"))
        << toasts[0].toStdString();
    EXPECT_FALSE(toasts[0].contains("创建助理失败")) << "the store's prefix is not repeated";
    EXPECT_EQ(dialog->nameField()->text(), "科研助手");
    EXPECT_TRUE(dialog->createButton()->isEnabled());
}

TEST_F(CreateMurnDialogTest, WithoutTheCloudClientTheDialogStaysOpenWithTheError) {
    pages.cloud = nullptr;
    open();
    dialog->nameField()->setText("科研助手");
    QTest::mouseClick(dialog->createButton(), Qt::LeftButton);
    ASSERT_FALSE(dialog.isNull());
    EXPECT_EQ(toastTexts(dialog), QStringList{"创建失败：MurnCloudApi 未注册|error"});
    EXPECT_TRUE(dialog->createButton()->isEnabled());
}

}  // namespace
}  // namespace quintarel
