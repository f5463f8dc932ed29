#include "velmora/widgets/harness/harness_dimension_pickers.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QRadioButton>
#include <QTest>

#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using testing_support::waitUntil;

QDialog* shownDialog(QWidget& opener) {
    QDialog* found = nullptr;
    waitUntil([&] {
        for (auto* d : opener.findChildren<QDialog*>()) {
            if (d->isVisible()) found = d;
        }
        return found != nullptr;
    });
    return found;
}

TEST(HarnessDimensionPickersTest, TheMenuHasItsTwentyTwoTypesWhoseCodesMatchTheirLabels) {
    const auto& menu = velmora::harnessLanguageMenu();
    ASSERT_EQ(menu.size(), 22);
    EXPECT_EQ(menu[1].label, QStringLiteral(" 全科 (hol)"));
    for (const auto& entry : menu) {
        const QString code = velmora::HarnessDimensionChoices::languageLabel(entry.languageType);
        EXPECT_TRUE(entry.label.endsWith(u'(' + code + u')')) << entry.label.toStdString();
    }
    EXPECT_EQ(velmora::harnessLanguageTypes().front(), 1);
    EXPECT_EQ(velmora::harnessLanguageTypes().back(), 24);
}

TEST(HarnessDimensionPickersTest, TheLanguagePickerOffersTheAllowedTypesInMenuOrder) {
    QWidget opener;
    opener.show();
    std::optional<int> chosen;
    QCoro::Task<> picker =
        velmora::showLanguagePickerDialog(&opener, 17, {4, 1, 9}, [&](int t) { chosen = t; });
    QDialog* dialog = shownDialog(opener);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("切换语种"));
    const QList<QRadioButton*> rows = dialog->findChildren<QRadioButton*>();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]->text(), QStringLiteral("助手 (zh)"));
    EXPECT_EQ(rows[1]->text(), QStringLiteral("English (en)"));
    EXPECT_EQ(rows[2]->text(), QStringLiteral("科研 (res)"));
    for (QRadioButton* row : rows) EXPECT_FALSE(row->isChecked()) << "17 is not on the menu";
    QTest::keyClick(dialog, Qt::Key_Return);
    testing_support::runTask(std::move(picker));
    EXPECT_EQ(chosen, 17) << "applied unchanged";

    chosen.reset();
    QCoro::Task<> again =
        velmora::showLanguagePickerDialog(&opener, 1, {4, 1, 9}, [&](int t) { chosen = t; });
    QDialog* second = shownDialog(opener);
    ASSERT_TRUE(second);
    second->findChildren<QRadioButton*>()[2]->click();
    QTest::keyClick(second, Qt::Key_Escape);
    testing_support::runTask(std::move(again));
    EXPECT_FALSE(chosen) << "Esc cancels";
}

TEST(HarnessDimensionPickersTest, TheDimensionSwitchAppliesAllFiveValues) {
    QWidget opener;
    opener.show();
    const velmora::HarnessDimensionSelection current{
        1, QStringLiteral("velmora"), QStringLiteral("desktop"), QStringLiteral("full"),
        QStringLiteral("stable")};
    QList<velmora::HarnessDimensionSelection> applied;
    QCoro::Task<> untouched = velmora::showDimensionSwitchDialog(
        &opener, current, [&](velmora::HarnessDimensionSelection s) { applied.append(s); });
    QDialog* dialog = shownDialog(opener);
    ASSERT_TRUE(dialog);
    const QList<QComboBox*> boxes = dialog->findChildren<QComboBox*>();
    ASSERT_EQ(boxes.size(), 5);
    QStringList products;
    for (int i = 0; i < boxes[0]->count(); ++i) products << boxes[0]->itemText(i);
    EXPECT_EQ(products, (QStringList{QStringLiteral("科研"), QStringLiteral("教学"),
                                     QStringLiteral("助手"), QStringLiteral("咨询")}));
    QTest::keyClick(dialog, Qt::Key_Return);
    testing_support::runTask(std::move(untouched));
    ASSERT_EQ(applied.size(), 1);
    EXPECT_EQ(applied[0], current);

    QCoro::Task<> changed = velmora::showDimensionSwitchDialog(
        &opener, current, [&](velmora::HarnessDimensionSelection s) { applied.append(s); });
    QDialog* second = shownDialog(opener);
    ASSERT_TRUE(second);
    const QList<QComboBox*> rows = second->findChildren<QComboBox*>();
    rows[0]->setCurrentIndex(3);
    Q_EMIT rows[0]->activated(3);
    Q_EMIT rows[4]->activated(2);
    QTest::keyClick(second, Qt::Key_Return);
    testing_support::runTask(std::move(changed));
    ASSERT_EQ(applied.size(), 2);
    EXPECT_EQ(applied[1].product, 4);
    EXPECT_EQ(applied[1].channel, QStringLiteral("dev"));
    EXPECT_EQ(applied[1].layer, QStringLiteral("velmora"));
}

TEST(HarnessDimensionPickersTest, ChipsShowTheirValueAndADisabledOneOpensNothing) {
    QWidget opener;
    opener.show();
    QList<QVariant> picked;
    auto* chip = new velmora::DimensionContextChip(
        velmora::HarnessDimensionChoices::layers(), {},
        [&](const QVariant& v) { picked.append(v); }, &opener);
    chip->setCurrent(QStringLiteral("velmora"), QStringLiteral("velmora"));
    chip->show();
    chip->setEnabled(false);
    QTest::mouseClick(chip, Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_TRUE(opener.findChildren<QDialog*>().isEmpty());
    EXPECT_EQ(chip->text(), QStringLiteral("velmora"));
    chip->setEnabled(true);
    QTest::mouseClick(chip, Qt::LeftButton);
    QDialog* picker = shownDialog(opener);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("velmora")) << "titled by the chip's label";
    const QList<QRadioButton*> rows = picker->findChildren<QRadioButton*>();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[0]->isChecked());
    QTest::keyClick(picker, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !picked.isEmpty(); }));
    EXPECT_EQ(picked, QList<QVariant>{QStringLiteral("velmora")});

    velmora::LanguageChip language([] {}, &opener);
    language.setLanguageType(17);
    EXPECT_EQ(language.text(), QStringLiteral("zh"));
    EXPECT_EQ(language.toolTip(), QStringLiteral("当前语种：zh，切换后刷新当前 Tab 数据"));
    language.setBusy(true);
    EXPECT_FALSE(language.isEnabled());
}

}  // namespace
