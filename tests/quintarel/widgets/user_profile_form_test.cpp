#include "quintarel/widgets/user_profile_form.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "framework/platform/toast_overlay.h"
#include "framework/platform/unsaved_work.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/stores/murn_asset_store.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/tab_key.h"
#include "support/temp_dir_fixture.h"

namespace quintarel {
namespace {

using testing_support::runTask;
using testing_support::waitUntil;

// The enabled states a widget passes through, each as it is set: a write that ends before the
// click returns is still seen.
class EnabledStates : public QObject {
public:
    explicit EnabledStates(QWidget* watched) { watched->installEventFilter(this); }
    QList<bool> states;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange) {
            states.append(static_cast<QWidget*>(watched)->isEnabled());
        }
        return false;
    }
};

class UserProfileFormTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        directory = std::make_shared<MurnDirectoryService>(path());
        store = std::make_shared<MurnAssetStore>(directory);
    }
    void TearDown() override { form.reset(); }
    void loadWith(const QString& user) {
        runTask(directory->writeMemory("m", QStringLiteral("# M")));
        runTask(directory->writeUserProfile("m", user));
        runTask(store->loadFromDisk("m"));
    }
    UserProfileForm& open() {
        form = std::make_unique<UserProfileForm>(store);
        form->resize(800, 700);
        form->show();
        return *form;
    }
    QLineEdit* field(const QString& label) const {
        return form->findChild<QLineEdit*>(QStringLiteral("userProfileField:") + label);
    }
    void click(const QString& name) const {
        QTest::mouseClick(form->findChild<QWidget*>(name), Qt::LeftButton);
    }

    std::shared_ptr<MurnDirectoryService> directory;
    std::shared_ptr<MurnAssetStore> store;
    std::unique_ptr<UserProfileForm> form;
};

TEST_F(UserProfileFormTest, ASavedProfileReloadsWithEveryFieldInOrder) {
    loadWith(QString());
    UserProfileForm& shown = open();
    field("姓名")->setText(QStringLiteral(" 李明 "));
    field("科室")->setText(QStringLiteral("精神科"));
    click(QStringLiteral("userProfileSpecialty:科研"));
    click(QStringLiteral("userProfileSpecialty:临床"));
    click(QStringLiteral("userProfileSpecialty:教学"));
    click(QStringLiteral("userProfileSpecialty:教学"));
    click(QStringLiteral("userProfileStyle:病房为主"));
    form->findChild<QPlainTextEdit*>("userProfileNotes")
        ->setPlainText(QStringLiteral("常用 PHQ-9"));
    EXPECT_EQ(shown.specialties(), (QStringList{"科研", "临床"}));
    EnabledStates saveButton(form->findChild<QWidget*>(QStringLiteral("userProfileSave")));
    click(QStringLiteral("userProfileSave"));
    ASSERT_TRUE(waitUntil([&] { return !shown.isSaving(); }));
    EXPECT_EQ(saveButton.states, (QList<bool>{false, true})) << "held while the write runs";
    const QString text = store->userProfileContent();
    EXPECT_TRUE(text.contains("- 姓名：李明"));
    EXPECT_TRUE(text.contains("- 职称：\n") || text.endsWith("- 职称："));
    EXPECT_TRUE(text.contains("科研, 临床"));

    form.reset();
    UserProfileForm& again = open();
    EXPECT_EQ(field("姓名")->text(), "李明");
    EXPECT_EQ(field("科室")->text(), "精神科");
    EXPECT_TRUE(field("职称")->text().isEmpty());
    EXPECT_EQ(again.specialties(), (QStringList{"科研", "临床"}));
    EXPECT_EQ(again.workStyle(), "病房为主");
    EXPECT_EQ(form->findChild<QPlainTextEdit*>("userProfileNotes")->toPlainText(), "常用 PHQ-9");
}

TEST_F(UserProfileFormTest, EmptyPartsAreLeftOutAndAStyleInALongerLineIsFound) {
    loadWith(
        QStringLiteral("# 用户画像\n\n## 基本信息\n- 姓名：张\n- 科室：\n- 职称：\n\n"
                       "## 工作偏好\n平时以病房为主，也带学生\n"));
    UserProfileForm& shown = open();
    EXPECT_EQ(shown.workStyle(), "病房为主");
    EXPECT_TRUE(shown.specialties().isEmpty());
    loadWith(QStringLiteral("# 用户画像\n\n## 基本信息\n- 姓名：张\n- 科室：\n- 职称：\n"));
    shown.selectWorkStyle(QStringLiteral("综合型"));
    shown._loadProfile();
    EXPECT_EQ(shown.workStyle(), "综合型") << "the style is not cleared first";

    loadWith(QString());
    form.reset();
    open()._save();
    ASSERT_TRUE(waitUntil([&] { return !form->isSaving(); }));
    const QString text = store->userProfileContent();
    EXPECT_FALSE(text.contains("## 专业领域"));
    EXPECT_FALSE(text.contains("## 工作偏好"));
    EXPECT_FALSE(text.contains("## 自定义备注"));
}

TEST_F(UserProfileFormTest, TabLeavesTheNotesForTheSaveBar) {
    loadWith(QStringLiteral("# 用户画像\n"));
    UserProfileForm& shown = open();
    auto* notes = shown.findChild<QPlainTextEdit*>(QStringLiteral("userProfileNotes"));
    ASSERT_TRUE(notes);
    notes->setPlainText(QStringLiteral("常用术语"));
    EXPECT_TRUE(testing_support::tabLeavesField(notes));
}

TEST_F(UserProfileFormTest, FreeTextLoadsIntoTheNotes) {
    loadWith(QStringLiteral("随手写的一段介绍"));
    open();
    EXPECT_EQ(form->findChild<QPlainTextEdit*>("userProfileNotes")->toPlainText(),
              "随手写的一段介绍");
}

// A typed change is unsaved work ("用户画像") until it is written; typing it back is none.
TEST_F(UserProfileFormTest, ATypedChangeIsUnsavedWorkUntilItIsWritten) {
    loadWith(QStringLiteral("# 用户画像\n\n- 姓名：李明\n"));
    UserProfileForm& shown = open();
    EXPECT_TRUE(framework::UnsavedWork::heldBy(form.get()).isEmpty()) << "loading is no edit";
    const struct {
        const char* edit;
        std::function<void()> make;
        bool unsaved;
    } steps[] = {
        {"a name", [&] { field("姓名")->setText(QStringLiteral("张医生")); }, true},
        {"the old name again", [&] { field("姓名")->setText(QStringLiteral("李明")); }, false},
        {"a specialty", [&] { click(QStringLiteral("userProfileSpecialty:科研")); }, true},
        {"saved",
         [&] {
             click(QStringLiteral("userProfileSave"));
             waitUntil([&] { return !shown.isSaving(); });
         },
         false},
        {"notes",
         [&] {
             form->findChild<QPlainTextEdit*>("userProfileNotes")
                 ->setPlainText(QStringLiteral("x"));
         },
         true},
        {"reloaded", [&] { click(QStringLiteral("userProfileReload")); }, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.edit);
        step.make();
        EXPECT_EQ(framework::UnsavedWork::heldBy(form.get()),
                  step.unsaved ? QStringList{"用户画像"} : QStringList());
    }
}

}  // namespace
}  // namespace quintarel
