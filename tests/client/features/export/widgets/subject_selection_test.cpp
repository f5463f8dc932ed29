#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <algorithm>

#include "client/data/stores/export_store.h"
#include "client/features/export/controllers/export_controller.h"
#include "client/features/export/widgets/enrollment_time_filter_bar.h"
#include "client/features/export/widgets/project_group_selector.h"
#include "client/features/export/widgets/subject_card_delegate.h"
#include "client/features/export/widgets/subject_list_card.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using models::ExportScheme;
using testing_support::waitUntil;

models::UserSubject listedSubject(qint64 id, qint64 baseTime) {
    models::UserSubject s;
    s.id = id;
    s.userId = id + 100;
    s.name = QStringLiteral("被试%1").arg(id);
    s.baseTime = baseTime;
    return s;
}

class SubjectSelectionTest : public testing::Test {
protected:
    void SetUp() override {
        controller->selectedProject = framework::UserProject{};
        controller->selectedProject->id = 1;
        controller->subjects = {listedSubject(1, 1000), listedSubject(2, 2000),
                                listedSubject(3, 3000)};
    }
    std::shared_ptr<client::ExportStore> store =
        std::make_shared<client::ExportStore>(nullptr, nullptr, [] { return true; });
    std::shared_ptr<client::ExportController> controller =
        std::make_shared<client::ExportController>(nullptr, store, nullptr, nullptr, nullptr);
};

TEST_F(SubjectSelectionTest, PruningToOneSubjectKeepsAGroupScheme) {
    controller->toggleSelectAllSubjects();
    store->updateScheme(ExportScheme::wideSnapshot);
    controller->updateBaseTimeRange(3000, 3000);  // both bounds inclusive
    EXPECT_EQ(store->selectedSubjectIds(), (QList<qint64>{3}));
    EXPECT_EQ(store->config().scheme, ExportScheme::wideSnapshot);
}

TEST_F(SubjectSelectionTest, TheEnrolmentBarShowsTheWindowAndReactsOnlyWhileActive) {
    client::EnrollmentTimeFilterBar bar(controller);
    bar.show();
    EXPECT_TRUE(bar.startChip()->text().startsWith("起 不限"));
    EXPECT_TRUE(bar.endChip()->text().startsWith("止 不限"));
    EXPECT_TRUE(bar.clearButton()->isHidden()) << "an open window has nothing to clear";

    const qint64 day = QDateTime(QDate(2026, 5, 4), QTime(0, 0)).toMSecsSinceEpoch();
    controller->toggleSelectAllSubjects();
    controller->updateBaseTimeRange(day, 0);
    EXPECT_TRUE(bar.startChip()->text().startsWith("起 2026-05-04"));
    EXPECT_FALSE(bar.clearButton()->isHidden());
    EXPECT_TRUE(store->selectedSubjectIds().isEmpty()) << "enrolled before the start";

    bar.setEnabledInput(false);
    EXPECT_TRUE(bar.clearButton()->isHidden()) << "hidden while an export runs";
    EXPECT_FALSE(bar.startChip()->isEnabled());
    bar.setEnabledInput(true);
    QSignalSpy changed(&bar, &client::EnrollmentTimeFilterBar::changed);
    QTest::mouseClick(bar.clearButton(), Qt::LeftButton);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(store->baseStartTime(), 0);
    EXPECT_TRUE(bar.startChip()->text().startsWith("起 不限"));
    EXPECT_TRUE(bar.clearButton()->isHidden());
}

TEST_F(SubjectSelectionTest, PagesKeepComingAndTheSearchClearsOnlyByItsMark) {
    client::SubjectListCard card;
    card.resize(700, 600);
    card.show();
    QSignalSpy more(&card, &client::SubjectListCard::moreRequested);
    QSignalSpy searches(&card, &client::SubjectListCard::searchRequested);
    card.refresh(*controller, true);
    ASSERT_TRUE(waitUntil([&] { return more.size() == 1; })) << "no scrolling needed";
    controller->hasMoreSubjects = false;
    card.refresh(*controller, true);
    QCoreApplication::processEvents();
    EXPECT_EQ(more.size(), 1) << "the last page asks for nothing more";

    QTest::keyClicks(card.searchField(), "ab");
    QTest::keyClick(card.searchField(), Qt::Key_Backspace);
    QTest::keyClick(card.searchField(), Qt::Key_Backspace);
    EXPECT_TRUE(searches.isEmpty()) << "typing, also to empty, searches nothing";
    QTest::keyClicks(card.searchField(), "2");
    QTest::keyClick(card.searchField(), Qt::Key_Return);
    ASSERT_EQ(searches.size(), 1);
    EXPECT_EQ(searches.takeFirst().at(0).toString(), "2");
    const auto actions = card.searchField()->actions();
    ASSERT_FALSE(actions.isEmpty());
    actions.last()->trigger();
    ASSERT_EQ(searches.size(), 1);
    EXPECT_EQ(searches.takeFirst().at(0).toString(), "");
    EXPECT_TRUE(card.searchField()->text().isEmpty());

    QTest::mouseClick(card.toggleButton(), Qt::LeftButton);
    EXPECT_FALSE(card.isExpanded());
    EXPECT_EQ(card.toggleButton()->text(), "展开");
    ASSERT_TRUE(waitUntil([&] { return !card.list()->isVisibleTo(&card); }));
    QTest::mouseClick(card.toggleButton(), Qt::LeftButton);
    EXPECT_TRUE(card.list()->isVisibleTo(&card));
}

TEST_F(SubjectSelectionTest, ACardsSelectionAnimatesAndSettles) {
    controller->hasMoreSubjects = false;
    client::SubjectListCard card;
    card.resize(700, 600);
    card.show();
    card.refresh(*controller, true);
    QCoreApplication::processEvents();
    auto* delegate = qobject_cast<client::SubjectCardDelegate*>(card.list()->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    card.list()->doItemsLayout();
    card.list()->viewport()->repaint();
    EXPECT_FALSE(delegate->isAnimating()) << "cards seen first are shown as they are";

    controller->toggleSubjectSelection(2, true);
    card.refresh(*controller, true);  // the model is rebuilt; the look follows the id
    card.list()->doItemsLayout();
    card.list()->viewport()->repaint();  // no event loop ran: no frame of the animation yet
    EXPECT_TRUE(delegate->isAnimating());
    ASSERT_TRUE(waitUntil([&] { return !delegate->isAnimating(); }));
    const QRect second = card.list()->visualRect(card.list()->model()->index(1, 0));
    const QImage picture = card.list()->viewport()->grab().toImage();
    EXPECT_NE(picture.pixelColor(second.left() + 90, second.top() + 70), QColor(Qt::white));
}

// A card's shadow fades out inside its cell, selected or not: cut by the cell's border it ended
// in straight edges beside and under the selected card.
TEST(SubjectCardDelegateTest, TheShadowFadesOutInsideTheCell) {
    QListView view;
    client::SubjectCardDelegate delegate(&view);
    QStandardItemModel model;
    for (const bool checked : {true, false}) {
        auto* item = new QStandardItem(QStringLiteral("张晓明"));
        item->setData(checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        item->setData(model.rowCount() + 1, client::SubjectCardDelegate::kIdRole);
        item->setData(true, client::SubjectCardDelegate::kMaleRole);
        model.appendRow(item);
    }
    for (int row = 0; row < model.rowCount(); ++row) {
        QImage cell(client::SubjectCardDelegate::kWidth, client::SubjectCardDelegate::kHeight,
                    QImage::Format_ARGB32_Premultiplied);
        cell.fill(Qt::transparent);
        QPainter painter(&cell);
        QStyleOptionViewItem option;
        option.rect = cell.rect();
        option.font = view.font();
        delegate.paint(&painter, option, model.index(row, 0));
        painter.end();
        int edgeAlpha = 0;
        for (int x = 0; x < cell.width(); ++x) {
            edgeAlpha = std::max(
                {edgeAlpha, qAlpha(cell.pixel(x, 0)), qAlpha(cell.pixel(x, cell.height() - 1))});
        }
        for (int y = 0; y < cell.height(); ++y) {
            edgeAlpha = std::max(
                {edgeAlpha, qAlpha(cell.pixel(0, y)), qAlpha(cell.pixel(cell.width() - 1, y))});
        }
        EXPECT_EQ(edgeAlpha, 0) << (row == 0 ? "selected" : "not selected");
        // The card itself keeps its size.
        EXPECT_EQ(client::SubjectCardDelegate::cardRect(QRectF(cell.rect())).size(),
                  QSizeF(180, 130));
    }
}

// The keyboard reaches the cards: its card is ringed, Space or Enter selects and deselects it,
// and it stays the keyboard's card while the page rebuilds the cards after each toggle.
TEST_F(SubjectSelectionTest, TheKeyboardSelectsTheRingedCard) {
    controller->hasMoreSubjects = false;
    client::SubjectListCard card;
    card.resize(700, 600);
    card.show();
    QApplication::setActiveWindow(&card);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
    card.refresh(*controller, true);
    QCoreApplication::processEvents();
    QSignalSpy toggled(&card, &client::SubjectListCard::subjectToggled);
    // As the page does: each toggle rebuilds the cards.
    QObject::connect(&card, &client::SubjectListCard::subjectToggled, &card,
                     [&](qint64 id, bool selected) {
                         controller->toggleSubjectSelection(id, selected);
                         card.refresh(*controller, true);
                     });
    QListView* list = card.list();
    list->doItemsLayout();
    const QRect second = list->visualRect(list->model()->index(1, 0));
    const QRectF box = client::SubjectCardDelegate::cardRect(QRectF(second));
    const QPoint onRing(int(box.left()) + 1, second.center().y());
    const QColor unfocused = list->viewport()->grab().toImage().pixelColor(onRing);

    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Right);
    ASSERT_EQ(list->currentIndex().row(), 1);
    list->viewport()->repaint();
    EXPECT_NE(list->viewport()->grab().toImage().pixelColor(onRing), unfocused)
        << "the keyboard's card shows its ring";

    const struct {
        Qt::Key key;
        bool selected;
    } presses[] = {{Qt::Key_Space, true}, {Qt::Key_Return, false}, {Qt::Key_Enter, true}};
    for (const auto& press : presses) {
        QTest::keyClick(list, press.key);
        ASSERT_FALSE(toggled.isEmpty());
        EXPECT_EQ(toggled.last().at(0).toLongLong(), 2);
        EXPECT_EQ(toggled.last().at(1).toBool(), press.selected);
    }
    EXPECT_EQ(toggled.count(), 3);
    EXPECT_TRUE(controller->selectedSubjectIds.contains(2));

    // A tap, rebuilding the cards at once too.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 0)).center());
    ASSERT_EQ(toggled.count(), 4);
    EXPECT_EQ(toggled.last().at(0).toLongLong(), 1);
    EXPECT_TRUE(toggled.last().at(1).toBool());
}

// Tab reads the enrolment bar where it stands: after the header's toggle, before the search.
TEST_F(SubjectSelectionTest, TabReachesTheEnrolmentBarBeforeTheSearch) {
    client::SubjectListCard card;
    auto* bar = new client::EnrollmentTimeFilterBar(controller);
    card.setFilterBar(bar);
    card.resize(700, 600);
    card.show();
    QApplication::setActiveWindow(&card);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
    card.refresh(*controller, true);
    bar->setEnabledInput(true);
    QCoreApplication::processEvents();
    ASSERT_TRUE(bar->isActive());

    card.toggleButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(bar->isAncestorOf(QApplication::focusWidget()))
        << QApplication::focusWidget()->metaObject()->className() << " "
        << QApplication::focusWidget()->objectName().toStdString();
    bar->endChip()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), card.searchField());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), bar->endChip());
}

TEST_F(SubjectSelectionTest, TheProjectAndGroupCardsShowTheirStates) {
    client::ProjectGroupSelector selector;
    controller->selectedProject.reset();
    selector.refresh(*controller);
    EXPECT_EQ(selector.subtitle()->text(), "请选择要导出的项目");
    EXPECT_TRUE(selector.projectCard()->text().contains("暂无可用项目"));
    EXPECT_TRUE(selector.groupCard()->text().contains("请先选择科研项目"));
    EXPECT_TRUE(selector.groupBox()->isHidden());

    framework::UserProject kept;
    kept.id = 7;
    kept.name = QStringLiteral("已选项目");
    framework::UserProject other;
    other.id = 8;
    other.name = QStringLiteral("其他项目");
    controller->projects = {other};  // a reloaded list without the chosen project
    controller->selectedProject = kept;
    selector.refresh(*controller);
    EXPECT_EQ(selector.subtitle()->text(), "当前: 已选项目");
    EXPECT_EQ(selector.projectBox()->currentIndex(), -1) << "the hint shows";
    EXPECT_TRUE(selector.groupCard()->text().contains("该项目暂无小组"));

    models::ResearchGroup a;
    a.id = 1;
    a.name = QStringLiteral("A组");
    models::ResearchGroup b;
    b.id = 2;
    b.name = QStringLiteral("B组");
    controller->groups = {a, b};
    selector.refresh(*controller);
    ASSERT_EQ(selector.groupBox()->count(), 3);
    EXPECT_EQ(selector.groupBox()->itemText(0), "所有小组");
    EXPECT_EQ(selector.groupBox()->itemData(0, Qt::UserRole + 1).toString(),
              "包含 2 个小组的全部被试");
    EXPECT_EQ(selector.groupBox()->currentIndex(), -1) << "all groups show the hint";
    controller->selectedGroup = b;
    selector.refresh(*controller);
    EXPECT_EQ(selector.groupBox()->currentText(), "B组");
}

}  // namespace
