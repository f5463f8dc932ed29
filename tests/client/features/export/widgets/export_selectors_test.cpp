#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

#include "client/data/export/export_api_service.h"
#include "client/data/export/export_service.h"
#include "client/data/stores/export_store.h"
#include "client/features/export/widgets/data_type_selector.h"
#include "client/features/export/widgets/device_health_data_type_selector.h"
#include "client/features/export/widgets/export_config_panel.h"
#include "client/features/export/widgets/export_format_selector.h"
#include "client/features/export/widgets/export_scheme_selector.h"
#include "client/features/export/widgets/export_small_views.h"
#include "client/features/export/widgets/icon_selectable_chip.h"
#include "client/features/export/widgets/metadata_cards.h"
#include "client/features/export/widgets/patient_data_type_selector.h"
#include "client/features/export/widgets/selectable_chip.h"
#include "client/features/export/widgets/selected_types_section.h"
#include "client/features/export/widgets/time_range_selector.h"
#include "support/print_to.h"

namespace {

using models::ExportFormat;
using models::ExportScheme;

std::shared_ptr<client::ExportStore> offlineStore() {
    return std::make_shared<client::ExportStore>(nullptr,
                                                 std::make_shared<client::ExportService>(nullptr));
}

QStringList labelTexts(const QWidget& widget) {
    QStringList out;
    for (const auto* label : widget.findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) out.append(label->text());
    }
    return out;
}

bool anyLabelContains(const QWidget& widget, const QString& text) {
    for (const QString& t : labelTexts(widget)) {
        if (t.contains(text)) return true;
    }
    return false;
}

TEST(ExportSchemeSelectorTest, AvailabilityAndReasonsFollowTheSubjectCount) {
    const struct {
        int subjects;
        const char* reasons[3];
        bool available[3];
    } cases[] = {
        {0, {"未选择被试", "未选择被试", "未选择被试"}, {false, false, false}},
        {1, {"", "需要多个被试", "需要多个被试"}, {true, false, false}},
        {3, {"仅单个被试", "", ""}, {false, true, true}},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(
                client::ExportSchemeSelector::getSchemeDisableReason(ExportScheme(i), c.subjects),
                QString::fromUtf8(c.reasons[i]))
                << c.subjects << " subjects, scheme " << i;
            EXPECT_EQ(client::ExportSchemeSelector::isAvailable(ExportScheme(i), c.subjects),
                      c.available[i]);
        }
    }
}

TEST(ExportSchemeSelectorTest, OnlyAnAvailableOptionOutsideAnExportChangesTheScheme) {
    auto store = offlineStore();
    client::ExportConfigPanel panel(*store);
    panel.show();
    auto* selector = panel.schemeSelector();
    auto* series = selector->option(ExportScheme::timeSeries);
    auto* snapshot = selector->option(ExportScheme::wideSnapshot);
    EXPECT_TRUE(series->isEmphasised()) << "the default stays chosen with nobody selected";
    EXPECT_EQ(series->badge()->text(), "未选择被试");

    panel.refresh(1, true);
    EXPECT_EQ(snapshot->subtitle()->text(), "仅支持多个被试导出");
    EXPECT_FALSE(snapshot->badge()->isHidden());
    QTest::mouseClick(snapshot, Qt::LeftButton);
    EXPECT_EQ(store->config().scheme, ExportScheme::timeSeries) << "unavailable: inert";

    panel.refresh(2, true);
    EXPECT_EQ(series->subtitle()->text(), "仅支持单个被试导出");
    EXPECT_EQ(series->badge()->text(), "仅单个被试");
    EXPECT_TRUE(series->isEmphasised()) << "a chosen option may be unavailable";
    EXPECT_EQ(snapshot->subtitle()->text(), "横向对比所有被试的最新数据");
    EXPECT_TRUE(snapshot->badge()->isHidden());
    QTest::mouseClick(snapshot, Qt::LeftButton);
    EXPECT_EQ(store->config().scheme, ExportScheme::wideSnapshot);
    EXPECT_TRUE(snapshot->isEmphasised());
    EXPECT_FALSE(series->isEmphasised());

    // CSV with the multi-sheet scheme is accepted here; the writer refuses it later.
    QTest::mouseClick(selector->option(ExportScheme::multiSheet), Qt::LeftButton);
    QTest::mouseClick(panel.formatSelector()->tile(ExportFormat::csv), Qt::LeftButton);
    EXPECT_EQ(store->config().scheme, ExportScheme::multiSheet);
    EXPECT_EQ(store->config().format, ExportFormat::csv);

    panel.refresh(2, false);
    QTest::mouseClick(panel.formatSelector()->tile(ExportFormat::json), Qt::LeftButton);
    EXPECT_EQ(store->config().format, ExportFormat::csv) << "the format ignores taps when disabled";
    EXPECT_FALSE(panel.timeRangeSelector()->startButton()->isTappable());
    EXPECT_FALSE(panel.timeRangeSelector()->startButton()->isEmphasised());
}

// Tab walks the panel's tappable tiles, ringing the one it is on, and Space or Enter chooses it;
// an inert tile is passed over.
TEST(ExportSchemeSelectorTest, TheKeyboardReachesAndChoosesTheTappableTiles) {
    auto store = offlineStore();
    client::ExportConfigPanel panel(*store);
    panel.refresh(2, true);
    panel.show();
    QApplication::setActiveWindow(&panel);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    auto* selector = panel.schemeSelector();
    auto* series = selector->option(ExportScheme::timeSeries);
    auto* multi = selector->option(ExportScheme::multiSheet);
    auto* snapshot = selector->option(ExportScheme::wideSnapshot);
    EXPECT_EQ(series->focusPolicy(), Qt::NoFocus) << "unavailable with two subjects";

    const QImage plain = snapshot->grab().toImage();
    multi->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(multi->hasFocus());
    QTest::keyClick(multi, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), snapshot);
    EXPECT_NE(snapshot->grab().toImage(), plain) << "the keyboard's tile is ringed";
    QTest::keyClick(snapshot, Qt::Key_Space);
    EXPECT_EQ(store->config().scheme, ExportScheme::wideSnapshot);

    QTest::keyClick(snapshot, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), panel.formatSelector()->tile(ExportFormat::excel));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), panel.formatSelector()->tile(ExportFormat::csv));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(store->config().format, ExportFormat::csv);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), panel.timeRangeSelector()->startButton());
}

TEST(ExportSchemeSelectorTest, ChoicesClearAnEarlierErrorAndTheRangeShowsLocalDays) {
    auto store = offlineStore();
    client::ExportConfigPanel panel(*store);
    store->updateBaseTimeRange(3000, 1000);
    ASSERT_TRUE(store->errorMessage());
    QTest::mouseClick(panel.formatSelector()->tile(ExportFormat::json), Qt::LeftButton);
    EXPECT_FALSE(store->errorMessage());

    // An end before the start is taken and shown as it is.
    const qint64 start = QDateTime(QDate(2026, 3, 10), QTime(0, 0)).toMSecsSinceEpoch();
    const qint64 end = QDateTime(QDate(2026, 3, 2), QTime(23, 59, 59)).toMSecsSinceEpoch();
    store->updateTimeRange(start, end);
    EXPECT_EQ(panel.timeRangeSelector()->startButton()->dateLabel()->toolTip(), "2026-03-10");
    EXPECT_EQ(panel.timeRangeSelector()->endButton()->dateLabel()->toolTip(), "2026-03-02");
}

client::PatientDataTypeSelector::Inputs clinicalInputs() {
    client::PatientDataTypeSelector::Inputs in;
    in.dataTypes = client::PatientDataTypeOption::options();
    in.hasSelectAll = true;
    in.hasRefreshMetadata = true;
    return in;
}

TEST(PatientDataTypeSelectorTest, LoadingAndEmptyAreDecidedFirst) {
    auto in = clinicalInputs();
    in.isLoading = true;
    in.dataTypes.clear();
    client::PatientDataTypeSelector loading(in);
    EXPECT_TRUE(anyLabelContains(loading, QStringLiteral("正在加载临床数据类型...")));
    in.isLoading = false;
    client::PatientDataTypeSelector empty(in);
    EXPECT_TRUE(anyLabelContains(empty, QStringLiteral("暂无可用临床数据类型")));
}

TEST(PatientDataTypeSelectorTest, SplitsChipsAndShowsStructuresOfSelectedTypes) {
    auto in = clinicalInputs();
    {
        client::PatientDataTypeSelector none(in);
        EXPECT_EQ(none.countText(), "0/5");
        EXPECT_EQ(none.typeChips().size(), 5);
        EXPECT_TRUE(none.selectedChips().isEmpty());
        EXPECT_EQ(none.refreshButton(), nullptr) << "no selection: no structure section";
    }
    // 77 is carried by no option: its card is "未知"; 2 has no structure: no card.
    in.selectedTypes = {3, 77, 2};
    models::DataTypeMetadataVO discharge;
    for (int i = 0; i < 20; ++i)
        discharge.headers.append({QStringLiteral("列%1").arg(i), QStringLiteral("c%1").arg(i)});
    in.metadata.insert(3, discharge);
    in.metadata.insert(77, models::DataTypeMetadataVO{});
    client::PatientDataTypeSelector some(in);
    EXPECT_EQ(some.countText(), "3/5") << "the size of the set, not of the shown options";
    EXPECT_EQ(some.typeChips().size(), 3);
    EXPECT_EQ(some.selectedChips().size(), 2);
    EXPECT_TRUE(anyLabelContains(some, QStringLiteral("已选临床数据类型 (2)")));
    const auto cards = some.findChildren<client::TableMetadataCard*>();
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[0]->title()->text(), "出院小结");
    EXPECT_EQ(cards[1]->title()->text(), "未知");
    EXPECT_FALSE(cards[0]->isExpanded());
    EXPECT_TRUE(anyLabelContains(*cards[0], QStringLiteral("字段")));
    int fieldChips = 0;
    for (const QString& t : labelTexts(*cards[0]->body())) fieldChips += t.contains("c") ? 1 : 0;
    EXPECT_EQ(fieldChips, 15) << "15 of 20 headers, nothing about the rest";
    EXPECT_TRUE(anyLabelContains(*cards[1]->body(), QStringLiteral("暂无字段信息")));

    QList<std::pair<qint64, bool>> toggles;
    QObject::connect(&some, &client::PatientDataTypeSelector::typeToggled, &some,
                     [&](qint64 code, bool on) {
                         toggles.append({code, on});
                     });
    QTest::mouseClick(some.typeChips().first(), Qt::LeftButton);
    QTest::mouseClick(some.selectedChips().first(), Qt::LeftButton);
    EXPECT_EQ(toggles, (QList<std::pair<qint64, bool>>{{1, true}, {2, false}}));
}

TEST(PatientDataTypeSelectorTest, AllSelectedAndExportingStates) {
    auto in = clinicalInputs();
    for (const auto& o : in.dataTypes) in.selectedTypes.append(o.code);
    in.metadata.insert(1, models::DataTypeMetadataVO{});
    client::PatientDataTypeSelector all(in);
    EXPECT_TRUE(anyLabelContains(all, QStringLiteral("已选择全部数据类型")));
    EXPECT_EQ(all.selectAllButton(), nullptr);
    EXPECT_EQ(all.selectedChips().size(), 5);

    // While exporting: no select-all or refresh action, chips shown but inert.
    in = clinicalInputs();
    in.selectedTypes = {1};
    in.metadata.insert(1, models::DataTypeMetadataVO{});
    in.enabled = false;
    in.hasSelectAll = false;
    in.hasRefreshMetadata = false;
    client::PatientDataTypeSelector exporting(in);
    EXPECT_EQ(exporting.selectAllButton(), nullptr);
    EXPECT_EQ(exporting.refreshButton(), nullptr) << "the structure section is hidden";
    int toggles = 0;
    QObject::connect(&exporting, &client::PatientDataTypeSelector::typeToggled, &exporting,
                     [&] { ++toggles; });
    QTest::mouseClick(exporting.typeChips().first(), Qt::LeftButton);
    QTest::mouseClick(exporting.selectedChips().first(), Qt::LeftButton);
    EXPECT_EQ(toggles, 0);
}

// The chip of each code among the given chips.
QMap<qint64, client::IconSelectableChip*> chipsByCode(
    const QList<client::IconSelectableChip*>& chips) {
    QMap<qint64, client::IconSelectableChip*> out;
    for (auto* chip : chips) {
        for (const auto& option : client::PatientDataTypeOption::options()) {
            if (chip->label()->text() == option.name) out.insert(option.code, chip);
        }
    }
    return out;
}

TEST(PatientDataTypeSelectorTest, SelectedSectionMovesInPlaceToItsEndState) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto in = clinicalInputs();
    in.metadata.insert(1, models::DataTypeMetadataVO{});
    auto* selector = new client::PatientDataTypeSelector(in, &window);
    layout->addWidget(selector);
    layout->addStretch(1);
    window.resize(640, 600);
    window.show();
    client::SelectedTypesSection* section = selector->selectedSection();
    ASSERT_NE(section, nullptr);
    EXPECT_FALSE(section->isVisible()) << "nothing selected";
    const auto before = chipsByCode(selector->typeChips());
    ASSERT_EQ(before.size(), 5);

    const auto settled = [&] {
        return QTest::qWaitFor([&] { return !section->isAnimating(); }, 10000) &&
               QTest::qWaitFor([&] { return section->height() == section->targetHeight(); }, 10000);
    };
    in.selectedTypes = {1};
    selector->setInputs(in);
    EXPECT_EQ(selector->selectedSection(), section) << "kept, not rebuilt";
    EXPECT_TRUE(section->isAnimating());
    const auto after = chipsByCode(selector->typeChips());
    for (qint64 code : {2, 3, 4, 99}) EXPECT_EQ(after.value(code), before.value(code)) << code;
    ASSERT_TRUE(settled());
    EXPECT_TRUE(section->isVisible());
    EXPECT_EQ(section->colourPoint(), 1.0);
    EXPECT_EQ(section->minimumHeight(), 0) << "the layout sizes it at rest";
    EXPECT_EQ(section->maximumHeight(), QWIDGETSIZE_MAX);
    EXPECT_EQ(section->title()->text(), "已选临床数据类型 (1)");
    EXPECT_NE(selector->refreshButton(), nullptr);
    ASSERT_EQ(selector->selectedChips().size(), 1);
    client::IconSelectableChip* first = selector->selectedChips().first();

    // All selected: the first chip stays, "全选" goes, the pill comes.
    for (qint64 code : {2, 3, 4, 99}) in.selectedTypes.append(code);
    selector->setInputs(in);
    ASSERT_TRUE(settled());
    EXPECT_EQ(selector->selectedChips().size(), 5);
    EXPECT_EQ(selector->selectedChips().first(), first);
    EXPECT_EQ(selector->selectAllButton(), nullptr);
    EXPECT_TRUE(selector->typeChips().isEmpty());
    EXPECT_EQ(section->title()->text(), "已选临床数据类型 (5)");

    in.selectedTypes.clear();
    selector->setInputs(in);
    EXPECT_TRUE(section->isAnimating()) << "fades out before it hides";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !section->isAnimating(); }, 10000));
    EXPECT_FALSE(section->isVisible());
    EXPECT_EQ(section->colourPoint(), 0.0);
    EXPECT_TRUE(selector->selectedChips().isEmpty());
    EXPECT_EQ(selector->refreshButton(), nullptr);
    EXPECT_NE(selector->selectAllButton(), nullptr);
    EXPECT_EQ(selector->typeChips().size(), 5);
    EXPECT_EQ(selector->countText(), "0/5");
}

TEST(MetadataCardTest, QuestionnaireAndFormCardsCutTheirLists) {
    models::QuizMetadata quiz;
    for (int i = 1; i <= 12; ++i) quiz.quizList.append({i, QStringLiteral("题%1").arg(i)});
    for (int i = 1; i <= 3; ++i) quiz.dimList.append({QStringLiteral("d%1").arg(i), "维"});
    client::QuizMetadataCard quizCard(QStringLiteral("问卷A"), quiz, client::ExportHue::blue());
    const QStringList quizTexts = labelTexts(quizCard);
    EXPECT_TRUE(quizTexts.filter("12 </b>").size() == 1 &&
                quizTexts.filter("题目</span>").size() == 1);
    EXPECT_TRUE(quizTexts.contains("还有 2 个题目..."));
    EXPECT_EQ(quizTexts.filter("[d").size(), 3);
    EXPECT_EQ(quizTexts.filter(QRegularExpression("\\[\\d+\\] ")).size(), 10);

    models::FormMetadata empty;
    client::FormMetadataCard none(QStringLiteral("表单"), empty, client::ExportHue::green());
    EXPECT_TRUE(labelTexts(none).filter("0 </b>").size() == 1);
    EXPECT_TRUE(labelTexts(none).contains("分类列表"));

    models::FormMetadata form;
    models::CategoryItemData unnamed;
    unnamed.nodeId = 42;
    form.categories.append(unnamed);
    client::FormMetadataCard one(QStringLiteral("表单"), form, client::ExportHue::green());
    EXPECT_EQ(labelTexts(one).filter("[42] </b>未命名").size(), 1);
}

TEST(DataTypeSelectorTest, StatesChipsAndStructureTitles) {
    client::DataTypeSelector::Inputs in;
    in.isLoading = true;
    EXPECT_TRUE(
        anyLabelContains(client::DataTypeSelector(in), QStringLiteral("正在加载问卷数据...")));
    in.isLoading = false;
    in.error = QStringLiteral("网络错误");
    EXPECT_TRUE(
        anyLabelContains(client::DataTypeSelector(in), QStringLiteral("加载失败: 网络错误")));
    in.error.reset();
    in.isForm = true;
    EXPECT_TRUE(anyLabelContains(client::DataTypeSelector(in), QStringLiteral("暂无可用表单数据")));

    const auto config = [](qint64 id, QString name) {
        framework::ChatConfig c;
        c.id = id;
        c.name = std::move(name);
        return c;
    };
    in.configs = {config(7, QStringLiteral(" 日常\n记录 ")), config(8, QStringLiteral("随访"))};
    in.availableConfigs = {in.configs[1]};
    in.selectedIds = {7, 9};
    models::FormMetadata meta;
    in.formMetadata.insert(9, meta);  // no configuration has id 9: the first one's name
    in.hasRefreshMetadata = true;
    client::DataTypeSelector selector(in);
    ASSERT_EQ(selector.chips().size(), 2);
    EXPECT_EQ(selector.chips()[0]->text(), "日常记录");
    ASSERT_NE(selector.refreshButton(), nullptr);
    const auto cards = selector.findChildren<client::FormMetadataCard*>();
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(cards[0]->title()->text(), in.configs[0].name);
}

TEST(DeviceHealthSelectorTest, ATypeNotImplementedIsGreyAndInert) {
    client::DeviceHealthDataTypeSelector::Inputs in;
    in.dataTypes = client::DeviceHealthDataTypeOption::options().mid(0, 2);  // 1 yes, 2 no
    client::DeviceHealthDataTypeSelector selector(in);
    ASSERT_EQ(selector.chips().size(), 2);
    EXPECT_EQ(selector.chips()[0]->pendingMark(), nullptr);
    ASSERT_NE(selector.chips()[1]->pendingMark(), nullptr);
    EXPECT_EQ(selector.chips()[1]->pendingMark()->text(), "(待实现)");
    QList<qint64> toggled;
    QObject::connect(&selector, &client::DeviceHealthDataTypeSelector::toggled, &selector,
                     [&](qint64 code, bool) { toggled.append(code); });
    QTest::mouseClick(selector.chips()[1], Qt::LeftButton);
    QTest::mouseClick(selector.chips()[0], Qt::LeftButton);
    EXPECT_EQ(toggled, (QList<qint64>{1}));
}

// In a wide panel the type chips start at the left under the header, as the panel's other rows
// do, rather than in its middle.
TEST(DeviceHealthSelectorTest, TheChipsStartAtTheLeftOfTheirPanel) {
    client::DeviceHealthDataTypeSelector::Inputs in;
    in.dataTypes = client::DeviceHealthDataTypeOption::options().mid(0, 2);
    client::DeviceHealthDataTypeSelector selector(in);
    selector.resize(900, 400);
    selector.show();
    QApplication::processEvents();
    const auto* header = selector.findChild<client::ExportSectionHeader*>();
    ASSERT_NE(header, nullptr);
    const client::IconSelectableChip* first = selector.chips()[0];
    ASSERT_GT(selector.width(), 4 * first->width()) << "room enough to tell left from centred";
    EXPECT_EQ(first->mapTo(&selector, QPoint()).x(), header->mapTo(&selector, QPoint()).x());
    EXPECT_EQ(selector.chips()[1]->y(), first->y()) << "the second chip beside the first";
}

}  // namespace
