#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "composer_fixture.h"
#include "framework/platform/elided_label.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "velmora/core/provider/manager/provider_manager.h"
#include "velmora/stores/provider_store.h"
#include "velmora/widgets/input/model_selector_dialog.h"
#include "velmora/widgets/input/model_selector_rules.h"
#include "velmora/widgets/input/smart_input_area.h"
#include "velmora/widgets/input/smart_input_field.h"

namespace {

using velmora::Model;
using velmora_testing::ComposerTest;

TEST(ModelSelectorRules, ContextBadgesRoundThousandsHalfAwayFromZero) {
    const std::pair<qint64, const char*> cases[] = {
        {200000, "200K"},  {128000, "128K"}, {999499, "999K"}, {999500, "1.0M"}, {1048576, "1.0M"},
        {2000000, "2.0M"}, {0, "0K"},        {1500, "2K"},     {1499, "1K"},
    };
    for (const auto& [context, text] : cases)
        EXPECT_EQ(velmora::contextBadgeText(context), text) << context;
}

TEST(ModelSelectorRules, IconsAndNamesComeFromTheFirstMatchingRow) {
    EXPECT_EQ(velmora::modelIcon(QStringLiteral("Claude-3.5")).icon, "auto_awesome");
    EXPECT_EQ(velmora::modelIcon(QStringLiteral("gpt-glm")).icon, "psychology");
    EXPECT_EQ(velmora::modelIcon(QStringLiteral("DeepSeek")).icon, "water_drop");
    EXPECT_EQ(velmora::modelIcon(std::nullopt).icon, "model_training");
    EXPECT_FALSE(velmora::modelIcon(std::nullopt).color.isValid());  // the theme's colour
    EXPECT_EQ(velmora::providerIcon("deepseek").icon, "hub");
    EXPECT_EQ(velmora::providerDisplayName("deepseek"), "DEEPSEEK");
    EXPECT_EQ(velmora::providerDisplayName("volcengine"), "火山引擎");

    QList<Model> models;
    for (const char* provider : {"openai", "anthropic", "deepseek", "openai"})
        models.append({.id = QStringLiteral("m%1").arg(models.size()), .providerID = provider});
    QStringList order;
    QList<int> sizes;
    for (const auto& [id, group] : velmora::groupByProvider(models)) {
        order << id;
        sizes << int(group.size());
    }
    EXPECT_EQ(order, QStringList({"anthropic", "deepseek", "openai"}));
    EXPECT_EQ(sizes, QList<int>({1, 1, 2}));
}

class ModelSelectorTest : public ComposerTest {
protected:
    QWidget* dialog() const {
        return window->findChild<QWidget*>(QStringLiteral("modelSelectorDialog"));
    }
    QList<QWidget*> rows() const {
        QWidget* d = dialog();
        return d ? d->findChildren<QWidget*>(QStringLiteral("modelItem")) : QList<QWidget*>();
    }
    void openFromChip() {
        QTest::mouseClick(composer->findChild<QWidget*>(QStringLiteral("modelSelectorChip")),
                          Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    void dropKey(const QString& providerId) {
        velmora::Provider bare = *providers->providers().find(providerId);
        bare.key = std::nullopt;
        providers->addProvider(providerId, bare);
    }
};

TEST_F(ModelSelectorTest, TheChipListsKeyedModelsAndATapMakesOneCurrent) {
    const QList<Model> keyed = velmora::selectableModels(*manager, *providers);
    ASSERT_GE(keyed.size(), 2);
    openFromChip();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->findChild<QLabel*>("modelCountBadge")->text(),
              QString::number(keyed.size()) + " 个模型");
    ASSERT_EQ(rows().size(), keyed.size());
    QStringList marked;
    for (QWidget* row : rows())
        if (row->property("selected").toBool()) marked << row->property("modelId").toString();
    EXPECT_EQ(marked, QStringList{providers->currentModel()->id});

    QWidget* other = nullptr;
    for (QWidget* row : rows())
        if (!row->property("selected").toBool()) other = row;
    const QString chosen = other->property("modelId").toString();
    QTest::mouseClick(other, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialog() == nullptr; }, 2000));
    QCoreApplication::processEvents();
    EXPECT_EQ(providers->currentModel()->id, chosen);
}

TEST_F(ModelSelectorTest, ATapOutsideOrEscapeLeavesTheModelAndUnkeyedProvidersAreNotListed) {
    const Model before = *providers->currentModel();
    dropKey(QStringLiteral("anthropic"));
    openFromChip();
    ASSERT_NE(dialog(), nullptr);
    for (QWidget* row : rows())
        EXPECT_FALSE(row->property("modelId").toString().startsWith("claude"));
    QTest::mouseClick(dialog(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialog() == nullptr; }, 2000));
    EXPECT_EQ(*providers->currentModel(), before);

    openFromChip();
    ASSERT_NE(dialog(), nullptr);
    QTest::keyClick(dialog(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialog() == nullptr; }, 2000));
    EXPECT_EQ(*providers->currentModel(), before);
}

// The OpenAI client answers whole calls only, and the chat reads every answer as a stream: its
// models are not offered, even with a key.
TEST_F(ModelSelectorTest, AModelWhoseProviderCannotStreamIsNotOffered) {
    testing_support::runTask(manager->saveAPIKey(QStringLiteral("openai"), QStringLiteral("sk-o")));
    ASSERT_TRUE(providers->hasAPIKey(QStringLiteral("openai")));
    ASSERT_TRUE(manager->getModel(QStringLiteral("openai"), QStringLiteral("gpt-4o")));
    EXPECT_FALSE(velmora::ProviderManager::streams(QStringLiteral("openai")));
    EXPECT_TRUE(velmora::ProviderManager::streams(QStringLiteral("anthropic")));
    EXPECT_TRUE(velmora::ProviderManager::streams(QStringLiteral("deepseek")));
    const QList<Model> offered = velmora::selectableModels(*manager, *providers);
    ASSERT_FALSE(offered.isEmpty());
    openFromChip();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->findChild<QLabel*>("modelCountBadge")->text(),
              QString::number(offered.size()) + " 个模型");
    ASSERT_EQ(rows().size(), offered.size());
    for (QWidget* row : rows())
        EXPECT_NE(row->property("modelId").toString(), QStringLiteral("gpt-4o"));
    QTest::keyClick(dialog(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialog() == nullptr; }, 2000));
}

TEST_F(ModelSelectorTest, TheKeyboardMovesAmongTheRowsAndEnterChooses) {
    const QString before = providers->currentModel()->id;
    // From the field, Tab reaches the chip, which shows its focus; Enter opens the selector.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* chip = composer->findChild<QWidget*>(QStringLiteral("modelSelectorChip"));
    ASSERT_NE(chip, nullptr);
    const QImage resting = chip->grab().toImage();
    composer->field()->setFocus();
    for (int i = 0; i < 4 && !chip->hasFocus(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(chip->hasFocus());
    EXPECT_NE(chip->grab().toImage(), resting) << "the chip shows its focus";
    QTest::keyClick(chip, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_NE(dialog(), nullptr);
    const QList<QWidget*> all = rows();
    ASSERT_GE(all.size(), 2);
    qsizetype selected = -1;
    for (qsizetype i = 0; i < all.size(); ++i)
        if (all[i]->property("selected").toBool()) selected = i;
    ASSERT_GE(selected, 0);
    EXPECT_TRUE(all[selected]->hasFocus()) << "the keyboard starts on the current model";
    const QImage unfocused = all[(selected + 1) % all.size()]->grab().toImage();

    // Down and Tab go to the next row, wrapping; Up and Shift+Tab come back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    const qsizetype next = (selected + 1) % all.size();
    EXPECT_TRUE(all[next]->hasFocus());
    EXPECT_NE(all[next]->grab().toImage(), unfocused) << "the focused row shows its focus";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_TRUE(all[selected]->hasFocus());
    for (qsizetype i = 0; i < all.size(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(all[selected]->hasFocus()) << "Tab stays among the rows";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    const qsizetype previous = (selected + all.size() - 1) % all.size();
    EXPECT_TRUE(all[previous]->hasFocus());

    const QString chosen = all[previous]->property("modelId").toString();
    ASSERT_NE(chosen, before);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialog() == nullptr; }, 2000));
    QCoreApplication::processEvents();
    EXPECT_EQ(providers->currentModel()->id, chosen);

    // Escape from a focused row closes without a choice.
    openFromChip();
    ASSERT_NE(dialog(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialog() == nullptr; }, 2000));
    EXPECT_EQ(providers->currentModel()->id, chosen);
}

TEST_F(ModelSelectorTest, ACurrentModelThatLostItsKeyStaysCurrentAndUnmarked) {
    const Model current = *providers->currentModel();
    dropKey(current.providerID);
    build();  // a new composer keeps the existing model
    EXPECT_EQ(*providers->currentModel(), current);
    openFromChip();
    ASSERT_NE(dialog(), nullptr);
    for (QWidget* row : rows()) EXPECT_FALSE(row->property("selected").toBool());
}

TEST_F(ModelSelectorTest, WithoutKeysTheNoKeyAlertShowsInsteadOfTheList) {
    auto task = velmora::ModelSelectorDialog::show(composer, {}, std::nullopt);
    EXPECT_EQ(testing_support::runTask(std::move(task)), std::nullopt);

    auto alert = velmora::showNoAPIKeyDialog(composer);
    QDialog* shown = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (shown = window->findChild<QDialog*>("noApiKeyDialog")) != nullptr; }, 2000));
    EXPECT_EQ(shown->findChild<QLabel*>("noApiKeyText")->text(),
              "请先在 service_locator 中配置至少一个 LLM 提供商的 API Key。");
    QTest::mouseClick(shown->findChild<QPushButton*>("noApiKeyOk"), Qt::LeftButton);
    testing_support::runTask(std::move(alert));
}

}  // namespace
