#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "client/data/stores/dialog_store.h"
#include "client/data/stores/scoring_store.h"
#include "client/features/review/components/review_card_column.h"
#include "client/features/review/components/review_record_cards.h"
#include "client/features/review/components/review_task_patient_detail.h"
#include "client/features/review/components/review_task_table.h"
#include "client/features/review/dialog/dialog_screen.h"
#include "client/features/review/review_fixture.h"
#include "client/features/review/scoring/scoring_bench.h"
#include "client/features/review/scoring/scoring_record_selection.h"
#include "client/features/review/scoring/scoring_screen.h"
#include "client/features/review/scoring/scoring_task_patient_detail.h"
#include "client/features/review/scoring/scoring_task_table.h"
#include "devserver/endpoints/review_fixtures.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/data_grid/data_grid.h"
#include "framework/platform/running_border.h"
#include "framework/platform/star_rating.h"
#include "framework/platform/term_highlight_text.h"
#include "framework/platform/virtual_masonry_grid.h"
#include "framework/widgets/screen_furniture.h"
#include "support/shown_dialog.h"

namespace {

using framework::Json;
using testing_support::waitUntil;

class ScoringScreensTest : public testing_support::ReviewTest {
protected:
    void TearDown() override {
        waitUntil([this] { return dio->dio().requestsInFlight() == 0; });
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(w)) delete w;
        }
        ReviewTest::TearDown();
    }

    client::ScoringScreen* openScreen() {
        router->go(QStringLiteral("/scoring"));
        auto* screen = page<client::ScoringScreen>();
        EXPECT_NE(screen, nullptr);
        if (!screen) return nullptr;
        EXPECT_TRUE(waitUntil([screen] {
            const auto& p = screen->table()->page();
            return p && p->result && !p->result->isEmpty();
        }));
        return screen;
    }

    // The demo admission chosen on the scoring screen and started on the bench.
    client::ScoringBench* openBench() {
        auto* screen = openScreen();
        if (!screen) return nullptr;
        chooseDemoAdmission(screen);
        const auto& detail = scoring->adsPatientDetailTmp();
        EXPECT_TRUE(detail);
        if (!detail) return nullptr;
        for (const auto& a : detail->admissions) {
            if (a.id == devserver::review::kDemoAdmissionId) screen->detail()->start(a);
        }
        auto* bench = waitForPage<client::ScoringBench>();
        EXPECT_NE(bench, nullptr);
        if (!bench) return nullptr;
        EXPECT_TRUE(waitUntil([this, bench] {
            return !bench->configuration().isEmpty() && !bench->dimensions().isEmpty() &&
                   dio->dio().requestsInFlight() == 0;
        }));
        return bench;
    }

    void chooseDemoAdmission(client::ScoringScreen* screen) {
        const auto& rows = *screen->table()->page()->result;
        for (int i = 0; i < rows.size(); ++i) {
            if (rows[i].id == devserver::review::kDemoAdmissionId) screen->table()->choose(i);
        }
        ASSERT_TRUE(waitUntil([this] {
            return !scoring->isLoading() && scoring->adsPatientDetailTmp() &&
                   scoring->adsPatientDetailTmp()->info.empi == "E1001";
        }));
    }

    template <class T>
    T* waitForPage() {
        T* found = nullptr;
        waitUntil([this, &found] { return (found = page<T>()) != nullptr; });
        return found;
    }

    framework::ConfirmDialog* shownDialog() {
        framework::ConfirmDialog* dialog = nullptr;
        waitUntil([&dialog] {
            return (dialog = testing_support::shownDialog<framework::ConfirmDialog>()) != nullptr;
        });
        return dialog;
    }

    qsizetype savedVerdicts() const {
        return server->requestsTo(QStringLiteral("/workbench/recordScoring")).size();
    }

    // Positions of an item in the bench's current dimensions.
    static std::pair<int, int> find(const client::ScoringBench* bench, qint64 dim, qint64 item) {
        const auto& dims = bench->dimensions();
        for (int d = 0; d < dims.size(); ++d) {
            for (int i = 0; i < dims[d].items.size(); ++i) {
                if (dims[d].dimIndex == dim && dims[d].items[i].itemIndex == item) return {d, i};
            }
        }
        return {-1, -1};
    }
};

TEST_F(ScoringScreensTest, ChoosingATaskShowsItsPatientAndStartingOpensTheBench) {
    auto* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(appStore->showNavBar());
    EXPECT_EQ(screen->detail()->findChild<framework::Empty*>()->message()->text(),
              QStringLiteral("尚未选中"));
    const Json body =
        server->requestsTo(QStringLiteral("/workbench/queryAdmissionPage")).last().body;
    EXPECT_TRUE(body["scoringTask"].get<bool>());
    EXPECT_FALSE(body["dialogTask"].get<bool>());
    EXPECT_TRUE(body["excludeReceived"].get<bool>());
    EXPECT_EQ(screen->table()->grid()->rowCount(), screen->table()->page()->result->size());

    chooseDemoAdmission(screen);
    const auto& rows = *screen->table()->page()->result;
    for (const auto& a : rows) {
        if (a.id == devserver::review::kDemoAdmissionId) {
            EXPECT_EQ(scoring->taskId(),
                      client::ReviewTaskTable::taskOf(a, client::ReviewTaskTable::Kind::scoring));
        }
    }
    EXPECT_NE(scoring->taskId(), -1);
    ASSERT_TRUE(waitUntil([screen] {
        return !screen->detail()->findChildren<QPushButton*>(QStringLiteral("startTask")).isEmpty();
    }));
    // The patient's texts show whole at the panel's width (none squeezed into fewer lines than
    // they wrap into), and so do its stars.
    const auto labelsFit = [screen] {
        for (QLabel* label : screen->detail()->findChildren<QLabel*>()) {
            if (label->isVisible() && label->wordWrap() &&
                label->height() < label->heightForWidth(label->width())) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(waitUntil(labelsFit));
    auto* stars = screen->detail()->findChild<framework::StarRating*>();
    ASSERT_NE(stars, nullptr);
    EXPECT_TRUE(waitUntil([stars] { return stars->height() >= stars->sizeHint().height(); }));
    savePicture(QStringLiteral("scoring_screen"));
    // The admissions' texts read without their Markdown heading marks.
    QStringList texts;
    for (QLabel* label : screen->detail()->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.join(u'|').contains(QStringLiteral("主诉：")))
        << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.join(u'|').contains(QStringLiteral("#### ")));

    const auto detail = *scoring->adsPatientDetailTmp();
    const auto& admission = detail.admissions.first();
    screen->detail()->start(admission);
    ASSERT_TRUE(scoring->recordSelected());
    EXPECT_EQ(scoring->recordSelected()->tableId, admission.id);
    EXPECT_EQ(scoring->recordSelected()->tableProp, QStringLiteral("chiefComplaint"));
    EXPECT_EQ(scoring->recordSelected()->content, admission.chiefComplaint.value_or(QString()));
    EXPECT_EQ(scoring->recordProps(), admission.props());
    EXPECT_EQ(scoring->recordTimeStr(), admission.recordTimeStr());
    EXPECT_EQ(scoring->adsPatientInfo()->empi, detail.info.empi);
    auto* bench = waitForPage<client::ScoringBench>();
    ASSERT_NE(bench, nullptr);
    EXPECT_FALSE(appStore->showNavBar());
}

TEST_F(ScoringScreensTest, AFailedOrOutdatedTaskDetailClearsTheSpinnerAndKeepsThePatient) {
    auto* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    chooseDemoAdmission(screen);
    const auto& rows = *screen->table()->page()->result;
    int other = -1;
    for (int i = 0; i < rows.size() && other < 0; ++i) {
        if (rows[i].empi != "E1001" && rows[i].empi != devserver::review::kSlowEmpi) other = i;
    }
    ASSERT_GE(other, 0);
    server->injectFault(
        QStringLiteral("/workbench/patientDetail/%1/%2").arg(rows[other].empi).arg(rows[other].id),
        {.envelopeCode = 500});
    screen->table()->choose(other);
    EXPECT_TRUE(scoring->isLoading());
    ASSERT_TRUE(waitUntil([this] { return !scoring->isLoading(); })) << "cleared on failure";
    EXPECT_EQ(scoring->adsPatientDetailTmp()->info.empi, "E1001");
}

TEST_F(ScoringScreensTest, VerdictsAreSavedAtOnceAndCountedInTheSummary) {
    auto* bench = openBench();
    ASSERT_NE(bench, nullptr);
    EXPECT_FALSE(scoring->scoringConfigIsEmpty()) << "the configuration stays in the store";
    EXPECT_EQ(bench->currentProp(), QStringLiteral("chiefComplaint"));
    EXPECT_TRUE(bench->currentRecord().content.isEmpty());
    EXPECT_EQ(bench->dimensionHeading()->text(), QStringLiteral("【主诉】评分维度"));
    EXPECT_EQ(bench->manualScoreDesc(), QStringLiteral("+0.0 分 2 项未评"));

    struct Case {
        qint64 item;
        bool yes;
        double result;
        QString toast;
        QString summary;
    };
    const Case cases[] = {
        {0, true, 1, QStringLiteral("已保存 +1.0"), QStringLiteral("+1.0 分 1 项未评")},
        {1, true, 2, QStringLiteral("已保存 +2.0"), QStringLiteral("+3.0 分 0 项未评")},
        {0, false, 0, QStringLiteral("已保存 不加分"), QStringLiteral("+2.0 分 0 项未评")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast.toStdString());
        toasts->toasts.clear();
        const qsizetype before = savedVerdicts();
        const auto [d, i] = find(bench, 0, c.item);
        bench->chooseVerdict(d, i, c.yes);
        EXPECT_EQ(bench->dimensions()[d].items[i].result, c.result);
        EXPECT_EQ(bench->manualScoreDesc(), c.summary);
        EXPECT_TRUE(toasted(c.toast));
        ASSERT_EQ(savedVerdicts(), before + 1);
        const Json sent =
            server->requestsTo(QStringLiteral("/workbench/recordScoring")).last().body;
        EXPECT_EQ(sent.dump(), Json({{"empi", "E1001"},
                                     {"jsonId", -1},
                                     {"flowType", 39},
                                     {"tableId", devserver::review::kDemoAdmissionId},
                                     {"tableType", 12},
                                     {"tableProp", "chiefComplaint"},
                                     {"dimIndex", 0},
                                     {"itemIndex", c.item},
                                     {"input", ""},
                                     {"output", bench->dimensions()[d].items[i].text.toStdString()},
                                     {"score", c.result}})
                                   .dump());
    }
    EXPECT_EQ(client::ScoringBench::dimensionSubtitle(bench->dimensions()[0]),
              QStringLiteral("共2项 +2.0分 0项未评"));

    const qsizetype before = savedVerdicts();
    const auto [d, i] = find(bench, 0, 0);
    bench->chooseVerdict(d, i, false);  // "否" shows as chosen already
    waitUntil([this] { return dio->dio().requestsInFlight() == 0; });
    EXPECT_EQ(savedVerdicts(), before);

    // The radio rebuilds the column it sits in while it is being clicked.
    bench->dimensionList()
        ->findChildren<QToolButton*>(QStringLiteral("dimensionHeader"))
        .first()
        ->click();
    const auto radios = bench->dimensionList()->findChildren<QRadioButton*>(QStringLiteral("yes"));
    ASSERT_FALSE(radios.isEmpty());
    radios.first()->click();
    EXPECT_EQ(bench->dimensions()[d].items[i].result, 1);
    EXPECT_TRUE(waitUntil([this, before] { return savedVerdicts() == before + 1; }));
}

// An item worth 2 answered "是" by mouse: the tile and the footer give one total, and the item's
// "是" shows as chosen, also after the column was rebuilt from the server's scorings.
TEST_F(ScoringScreensTest, TheTotalsAgreeAndTheChosenVerdictShowsOnItsRadio) {
    auto* bench = openBench();
    ASSERT_NE(bench, nullptr);
    bench->resize(1280, 760);
    bench->show();
    const auto header = [bench] {
        return bench->dimensionList()
            ->findChildren<QToolButton*>(QStringLiteral("dimensionHeader"))
            .value(0);
    };
    ASSERT_NE(header(), nullptr);
    QTest::mouseClick(header(), Qt::LeftButton);
    for (int n = 0; n < 2; ++n) {
        const auto radios =
            bench->dimensionList()->findChildren<QRadioButton*>(QStringLiteral("yes"));
        ASSERT_EQ(radios.size(), 2);
        QTest::mouseClick(radios[n], Qt::LeftButton);
        QApplication::processEvents();  // the clicked column goes once the click returned
    }
    ASSERT_TRUE(waitUntil([this] { return dio->dio().requestsInFlight() == 0; }));
    EXPECT_TRUE(toasted(QStringLiteral("已保存 +2.0")));

    const auto shown = [&] {
        SCOPED_TRACE("as shown");
        EXPECT_EQ(header()->text().section(QLatin1Char('\n'), 1),
                  QStringLiteral("共2项 +3.0分 0项未评"));
        EXPECT_EQ(bench->summary()->text(), QStringLiteral("+3.0 分 0 项未评"));
        const auto yes = bench->dimensionList()->findChildren<QRadioButton*>(QStringLiteral("yes"));
        const auto no = bench->dimensionList()->findChildren<QRadioButton*>(QStringLiteral("no"));
        const auto marks = bench->dimensionList()->findChildren<QLabel*>(QStringLiteral("verdict"));
        ASSERT_EQ(yes.size(), 2);
        ASSERT_EQ(no.size(), 2);
        ASSERT_EQ(marks.size(), 2);
        for (int n = 0; n < 2; ++n) {
            EXPECT_TRUE(yes[n]->isChecked()) << n;
            EXPECT_FALSE(no[n]->isChecked()) << n;
        }
        EXPECT_EQ(marks[1]->text(), QStringLiteral("+2.0"));
    };
    shown();
    const qsizetype before = savedVerdicts();
    bench->refreshScoring();
    ASSERT_TRUE(waitUntil([this] { return dio->dio().requestsInFlight() == 0; }));
    QApplication::processEvents();
    shown();
    // "是" of the item worth 2 is the chosen radio: clicking it again saves nothing.
    QTest::mouseClick(
        bench->dimensionList()->findChildren<QRadioButton*>(QStringLiteral("yes")).value(1),
        Qt::LeftButton);
    waitUntil([this] { return dio->dio().requestsInFlight() == 0; });
    EXPECT_EQ(savedVerdicts(), before);
}

TEST_F(ScoringScreensTest, APassageIsAttachedToTheChosenItemAndMarkedInTheSection) {
    auto* bench = openBench();
    ASSERT_NE(bench, nullptr);
    auto* panel = bench->recordPanel();
    QTextEdit* section = panel->section(QStringLiteral("hisPresent"));
    ASSERT_NE(section, nullptr);
    panel->tapSection(QStringLiteral("hisPresent"));
    EXPECT_EQ(bench->currentProp(), QStringLiteral("hisPresent"));
    EXPECT_EQ(bench->sectionText(), section->toPlainText());
    EXPECT_EQ(panel->selectedProp(), QStringLiteral("hisPresent"));

    const auto [d, i] = find(bench, 0, 1);  // required
    const auto headers =
        bench->dimensionList()->findChildren<QToolButton*>(QStringLiteral("dimensionHeader"));
    ASSERT_FALSE(headers.isEmpty());
    headers.first()->click();  // opens the first dimension's items
    bench->tapItem(d, i);
    ASSERT_TRUE(scoring->scoreDimItemInfo());
    EXPECT_TRUE(scoring->scoreDimItemInfo()->required);
    EXPECT_TRUE(panel->border(QStringLiteral("hisPresent"))->isActive());
    EXPECT_FALSE(panel->border(QStringLiteral("chiefComplaint"))->isActive());

    QTextCursor cursor = section->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(1, QTextCursor::KeepAnchor);
    section->setTextCursor(cursor);  // one character: ignored
    EXPECT_FALSE(bench->isEditing());
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    section->setTextCursor(cursor);
    const QString passage = section->toPlainText().left(6);
    EXPECT_TRUE(bench->isEditing());
    EXPECT_EQ(bench->passage(), passage);
    ASSERT_NE(bench->passageEditor(), nullptr) << "the editor shows on the chosen item";

    bench->savePassage();
    EXPECT_FALSE(bench->isEditing());
    EXPECT_TRUE(bench->dimensions()[d].items[i].inputs.contains(passage));
    EXPECT_TRUE(toasted(QStringLiteral("已保存 不加分"))) << "a passage before any verdict";
    const Json sent = server->requestsTo(QStringLiteral("/workbench/recordScoring")).last().body;
    EXPECT_EQ(sent["input"], passage.toStdString());
    EXPECT_EQ(sent["score"], -1);
    EXPECT_EQ(sent["tableProp"], "hisPresent");

    bench->refreshScoring();
    ASSERT_TRUE(waitUntil([bench, passage] { return bench->expertScorings().size() == 1; }));
    bench->tapItem(d, i);
    EXPECT_EQ(bench->markedTerms(), QStringList{passage});
    bench->setExpanded(true);
    EXPECT_FALSE(bench->sectionView()->markedRanges().isEmpty());
    EXPECT_EQ(bench->sectionView()->markedRanges().first(), qMakePair(0, int(passage.size())));
    savePicture(QStringLiteral("scoring_bench"));
}

// A dimension's heading opens and closes its items wherever along its width it is pressed.
TEST_F(ScoringScreensTest, APressAnywhereOnADimensionHeadingOpensAndClosesIt) {
    auto* bench = openBench();
    ASSERT_NE(bench, nullptr);
    const auto items = [bench] {
        return bench->dimensionList()->findChildren<QFrame*>(QStringLiteral("scoringItem")).size();
    };
    const auto heading = [bench]() -> QWidget* {
        const auto headers =
            bench->dimensionList()->findChildren<QToolButton*>(QStringLiteral("dimensionHeader"));
        return headers.isEmpty() ? nullptr : headers.first()->parentWidget();
    };
    ASSERT_EQ(items(), 0);
    for (const bool opens : {true, false}) {
        QWidget* row = heading();
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(waitUntil([row] { return row->isVisible() && row->width() > 200; }));
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 10, row->height() / 2));
        ASSERT_TRUE(waitUntil([&] { return (items() > 0) == opens; })) << opens;
    }
}

// A heading opened and a verdict chosen from the keyboard leave the focus where it was, though
// the column is made again: Tab then goes on to the next control.
TEST_F(ScoringScreensTest, KeyboardChoicesKeepTheFocusInTheRebuiltDimensionColumn) {
    auto* bench = openBench();
    ASSERT_NE(bench, nullptr);
    window->activateWindow();
    auto* header =
        bench->dimensionList()->findChild<QToolButton*>(QStringLiteral("dimensionHeader"));
    ASSERT_NE(header, nullptr);
    header->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([header] { return header->hasFocus(); }));
    QTest::keyClick(header, Qt::Key_Space);
    QRadioButton* yes = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        yes = bench->dimensionList()->findChild<QRadioButton*>(QStringLiteral("yes"));
        return yes != nullptr;
    }));
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->objectName(), QStringLiteral("dimensionHeader")) << "the opened heading";

    const QString item = yes->parentWidget()->property("focusScope").toString();
    yes->setFocus(Qt::TabFocusReason);
    const qsizetype saved = savedVerdicts();
    QTest::keyClick(yes, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return savedVerdicts() == saved + 1; }));
    focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->objectName(), QStringLiteral("yes"));
    EXPECT_EQ(focused->parentWidget()->property("focusScope").toString(), item);
    EXPECT_TRUE(qobject_cast<QRadioButton*>(focused)->isChecked());
    QTest::keyClick(focused, Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("no"));
}

// The first save of an item creates its scoring on the server; the passage saved with it can be
// deleted at once, without a reload of the expert scorings in between.
TEST_F(ScoringScreensTest, APassageSavedOnAnUnscoredItemCanBeDeletedAtOnce) {
    auto* bench = openBench();
    ASSERT_NE(bench, nullptr);
    auto* panel = bench->recordPanel();
    QTextEdit* section = panel->section(QStringLiteral("hisPresent"));
    ASSERT_NE(section, nullptr);
    panel->tapSection(QStringLiteral("hisPresent"));
    const auto [d, i] = find(bench, 0, 1);
    ASSERT_GE(d, 0);
    bench->tapItem(d, i);
    QTextCursor cursor = section->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    section->setTextCursor(cursor);
    const QString passage = section->toPlainText().left(6);
    ASSERT_TRUE(waitUntil([this] { return dio->dio().requestsInFlight() == 0; }));
    bench->savePassage();
    ASSERT_TRUE(toasted(QStringLiteral("已保存 不加分")));
    ASSERT_TRUE(waitUntil([this] { return dio->dio().requestsInFlight() == 0; }));

    bench->deletePassage(d, i, passage);
    auto* dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->confirmButton()->click();
    EXPECT_TRUE(toasted(QStringLiteral("删除成功")));
    EXPECT_FALSE(bench->dimensions()[d].items[i].inputs.contains(passage));
    bench->refreshScoring();
    ASSERT_TRUE(waitUntil([bench] { return bench->expertScorings().size() == 1; }));
    EXPECT_TRUE(bench->expertScorings().first().inputs.isEmpty()) << "gone on the server too";
}

TEST_F(ScoringScreensTest, ALateReplyOfTheEarlierRecordNeverLandsOnTheNewOne) {
    auto* bench = openBench();
    ASSERT_NE(bench, nullptr);
    const auto [d, i] = find(bench, 0, 0);
    bench->chooseVerdict(d, i, true);
    ASSERT_TRUE(waitUntil([this] { return dio->dio().requestsInFlight() == 0; }));

    server->injectFault(QStringLiteral("/workbench/recordScoringList"), {.delayMs = 800});
    bench->refreshScoring();  // for the demo admission, answers late
    framework::PatientRecordSelected other = bench->currentRecord();
    other.tableId = devserver::review::kDemoAdmissionId + 1;
    other.content = QStringLiteral("另一份主诉");
    bench->onSelectedRecord(other);
    EXPECT_EQ(bench->dimensions()[d].items[i].result, -1) << "reset for the new record";
    ASSERT_TRUE(waitUntil([this] { return dio->dio().requestsInFlight() == 0; }));
    EXPECT_EQ(bench->dimensions()[d].items[i].result, -1);
    EXPECT_EQ(bench->currentRecord().tableId, other.tableId);
}

TEST_F(ScoringScreensTest, TheTaskIsFinishedOnceWhenComplaintAndHistoryAreFullyScored) {
    auto* bench = openBench();
    ASSERT_NE(bench, nullptr);
    const qint64 task = scoring->taskId();
    ASSERT_NE(task, -1);
    const auto finishes = [this] {
        return server->requestsTo(QStringLiteral("/workbench/updateTaskBoardStatus")).size();
    };
    const auto scoreAll = [this, bench] {
        for (int d = 0; d < bench->dimensions().size(); ++d) {
            for (int i = 0; i < bench->dimensions()[d].items.size(); ++i) {
                bench->chooseVerdict(d, i, true);
                ASSERT_TRUE(waitUntil([this] { return dio->dio().requestsInFlight() == 0; }));
            }
        }
    };
    scoreAll();
    EXPECT_EQ(finishes(), 0) << "the present history is still unscored";
    bench->recordPanel()->tapSection(QStringLiteral("hisPresent"));
    ASSERT_TRUE(waitUntil([this] { return dio->dio().requestsInFlight() == 0; }));
    scoreAll();
    ASSERT_TRUE(waitUntil([&finishes] { return finishes() == 1; }));
    const Json sent =
        server->requestsTo(QStringLiteral("/workbench/updateTaskBoardStatus")).last().body;
    EXPECT_EQ(sent.dump(), Json({{"id", task}, {"status", 1}}).dump());

    const auto [d, i] = find(bench, 0, 0);
    bench->chooseVerdict(d, i, false);
    ASSERT_TRUE(waitUntil([this] { return dio->dio().requestsInFlight() == 0; }));
    EXPECT_EQ(finishes(), 1) << "finished once";
}

// The expert scorings are cards of a virtualised column under "刷新": the button works from the
// keyboard, each scoring has its card, and a card's deletion (by mouse) reloads the column.
TEST_F(ScoringScreensTest, TheExpertScoringsAreCardsUnderTheRefreshButtonAndADeletionReloadsThem) {
    auto* bench = openBench();
    ASSERT_NE(bench, nullptr);
    for (qint64 item : {0, 1}) {
        const auto [d, i] = find(bench, 0, item);
        bench->chooseVerdict(d, i, true);
    }
    ASSERT_TRUE(waitUntil([this] { return dio->dio().requestsInFlight() == 0; }));
    auto* grid = bench->expertGrid();
    grid->relayout();
    auto* refresh = grid->liveWidget(QStringLiteral("refresh"))
                        ->findChild<QPushButton*>(QStringLiteral("refreshScorings"));
    ASSERT_NE(refresh, nullptr);
    window->activateWindow();
    refresh->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([refresh] { return refresh->hasFocus(); }));
    QTest::keyClick(refresh, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([this, bench] {
        return bench->expertScorings().size() == 2 && dio->dio().requestsInFlight() == 0;
    }));
    grid->relayout();
    EXPECT_EQ(grid->itemCount(), 3);
    EXPECT_EQ(grid->liveWidget(QStringLiteral("refresh"))
                  ->findChild<QPushButton*>(QStringLiteral("refreshScorings")),
              refresh)
        << "the bar that asked stays";
    QList<client::ScoringManualCard*> cards;
    for (int k = 0; k < 2; ++k) {
        cards.append(qobject_cast<client::ScoringManualCard*>(
            client::liveReviewCard(grid, QString::number(k))));
        ASSERT_NE(cards.last(), nullptr);
    }

    QTest::mouseClick(cards.first()->deleteButton(), Qt::LeftButton);
    auto* dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->confirmButton()->click();
    ASSERT_TRUE(waitUntil([this, bench] {
        return bench->expertScorings().size() == 1 && dio->dio().requestsInFlight() == 0;
    }));
    EXPECT_TRUE(toasted(QStringLiteral("删除成功")));
    grid->relayout();
    EXPECT_EQ(grid->itemCount(), 2);
    EXPECT_EQ(grid->liveWidget(QString::number(1)), nullptr);
    EXPECT_NE(
        qobject_cast<client::ScoringManualCard*>(client::liveReviewCard(grid, QString::number(0))),
        nullptr);
}

// The record panel's buttons are reached with Tab, and the one holding the focus shows it.
TEST_F(ScoringScreensTest, TheFocusedButtonOfTheRecordPanelShowsItsRing) {
    auto* bench = openBench();
    ASSERT_NE(bench, nullptr);
    for (const QString& text : {QStringLiteral("切换"), QStringLiteral("AI评分")}) {
        SCOPED_TRACE(text.toStdString());
        QPushButton* button = nullptr;
        for (auto* b : bench->findChildren<QPushButton*>()) {
            if (b->text() == text) button = b;
        }
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(
            waitUntil([button] { return button->isVisible() && !button->size().isEmpty(); }));
        window->activateWindow();
        bench->setFocus();
        const QImage before = button->grab().toImage();
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([button] { return button->hasFocus(); }));
        EXPECT_NE(button->grab().toImage(), before);
    }
}

TEST_F(ScoringScreensTest, ATypedRecordIdMustBeDigitsAndSwitchesTheBench) {
    auto* bench = openBench();
    ASSERT_NE(bench, nullptr);
    auto* panel = bench->recordPanel();
    const qsizetype asked =
        server->requestsTo(QStringLiteral("/workbench/queryAdmissionRecord")).size();
    for (const QString& typed :
         {QString(), QStringLiteral("12a"), QStringLiteral("1/2"), QString(19, QLatin1Char('9'))}) {
        SCOPED_TRACE(typed.toStdString());
        toasts->toasts.clear();
        panel->recordId()->setText(typed);  // setText skips the field's validator
        panel->preExchange();
        EXPECT_TRUE(toasted(QStringLiteral("请输入病例 ID")));
    }
    EXPECT_EQ(server->requestsTo(QStringLiteral("/workbench/queryAdmissionRecord")).size(), asked);

    constexpr qint64 next = devserver::review::kDemoAdmissionId + 1;
    panel->recordId()->setText(QString::number(next));
    panel->preExchange();
    framework::ConfirmDialog* dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->confirmButton()->click();
    ASSERT_TRUE(waitUntil([this] {
        return scoring->recordSelected() && scoring->recordSelected()->tableId == next;
    }));
    EXPECT_EQ(scoring->recordSelected()->tableProp, QStringLiteral("chiefComplaint"));
    EXPECT_EQ(bench->currentRecord().tableId, next);
    EXPECT_EQ(panel->recordId()->text(), QString::number(next)) << "the field keeps its text";
}

TEST_F(ScoringScreensTest, WithoutAConfigurationSectionsAreRefused) {
    server->injectFault(QStringLiteral("/workbench/queryScoringConfig"), {.envelopeCode = 500});
    auto* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    chooseDemoAdmission(screen);
    screen->detail()->start(scoring->adsPatientDetailTmp()->admissions.first());
    auto* bench = waitForPage<client::ScoringBench>();
    ASSERT_NE(bench, nullptr);
    ASSERT_TRUE(waitUntil([this, bench] {
        return bench->currentRecord().tableId != -1 && dio->dio().requestsInFlight() == 0;
    })) << "adopted without a configuration";
    EXPECT_TRUE(scoring->scoringConfigIsEmpty());
    toasts->toasts.clear();
    bench->recordPanel()->tapSection(QStringLiteral("hisPresent"));
    EXPECT_TRUE(toasted(QStringLiteral("评分配置未加载")));
    EXPECT_EQ(bench->currentProp(), QStringLiteral("chiefComplaint"));
    EXPECT_NE(bench->dimensionList()->findChild<QLabel*>(), nullptr);
    EXPECT_EQ(bench->dimensionList()->findChild<QLabel*>()->text(), QStringLiteral("无评分配置"));
}

TEST(ScoringTexts, LengthsAndRealsAsTheBenchPrintsThem) {
    EXPECT_EQ(
        client::ScoringRecordSelection::chiefComplaintLength(QStringLiteral("主诉：失眠一月")), 4);
    EXPECT_EQ(
        client::ScoringRecordSelection::chiefComplaintLength(QStringLiteral("情绪低落伴失眠")), 7);
    EXPECT_EQ(client::ScoringBench::realText(2), QStringLiteral("2.0"));
    EXPECT_EQ(client::ScoringBench::realText(0), QStringLiteral("0.0"));
    EXPECT_EQ(client::ScoringBench::realText(2.5), QStringLiteral("2.5"));
}

}  // namespace

namespace {

using testing_support::waitUntil;

class DialogScreenTest : public testing_support::ReviewTest {};

TEST_F(DialogScreenTest, ListsDialogueTasksAndStartsOnTheChiefComplaint) {
    router->go(QStringLiteral("/dialog"));
    auto* screen = page<client::DialogScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(appStore->showNavBar());
    ASSERT_TRUE(waitUntil([screen] {
        const auto& p = screen->table()->page();
        return p && p->result && !p->result->isEmpty();
    }));
    const Json body =
        server->requestsTo(QStringLiteral("/workbench/queryAdmissionPage")).last().body;
    EXPECT_FALSE(body["scoringTask"].get<bool>());
    EXPECT_TRUE(body["dialogTask"].get<bool>());
    const auto& first = screen->table()->page()->result->first();
    screen->table()->choose(0);
    EXPECT_EQ(dialog->taskId(),
              client::ReviewTaskTable::taskOf(first, client::ReviewTaskTable::Kind::dialogue));
    ASSERT_TRUE(
        waitUntil([this] { return !dialog->isLoading() && dialog->adsPatientDetailTmp(); }));

    models::OdsPatientAdmission admission = dialog->adsPatientDetailTmp()->admissions.first();
    admission.chiefComplaint.reset();
    screen->detail()->start(admission);
    ASSERT_TRUE(dialog->recordSelected());
    EXPECT_TRUE(dialog->recordSelected()->content.isEmpty());
    EXPECT_EQ(dialog->recordSelected()->tableProp, QStringLiteral("chiefComplaint"));
    EXPECT_EQ(dialog->adsPatientInfo()->empi, admission.empi);
}

// A keyboard user walks the task rows with the arrows and opens one with Return, on both task
// screens: before, only a mouse press chose a task.
TEST_F(DialogScreenTest, ReturnOnATaskRowShowsItsPatient) {
    struct Case {
        const char* route;
        client::ClinicalReviewStore* store;
    };
    for (const Case& c : {Case{"/scoring", scoring.get()}, Case{"/dialog", dialog.get()}}) {
        router->go(QString::fromLatin1(c.route));
        auto* screen = page<client::ReviewTaskScreen>();
        ASSERT_NE(screen, nullptr) << c.route;
        ASSERT_TRUE(waitUntil([screen] {
            const auto& p = screen->table()->page();
            return p && p->result && p->result->size() > 1;
        })) << c.route;
        const auto& rows = *screen->table()->page()->result;
        const int target = int(rows.size()) - 1;
        ASSERT_NE(rows[target].empi, rows.first().empi) << c.route;
        QTableView* view = screen->table()->grid()->view();
        view->setFocus();
        view->setCurrentIndex(view->model()->index(0, 0));
        for (int k = 0; k < target; ++k) QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
        const QString empi = rows[target].empi;
        EXPECT_TRUE(waitUntil([&c, &empi] {
            return !c.store->isLoading() && c.store->adsPatientDetailTmp() &&
                   c.store->adsPatientDetailTmp()->info.empi == empi;
        })) << c.route;
    }
}

TEST(ReviewTaskTable, TheTaskOfAKindIsTheFirstMatchingBoard) {
    const auto board = [](qint64 id, qint64 type) {
        models::TaskBoard b;
        b.id = id;
        b.type = type;
        return b;
    };
    using Kind = client::ReviewTaskTable::Kind;
    struct Case {
        const char* name;
        QList<models::TaskBoard> boards;
        qint64 scoring;
        qint64 dialogue;
    };
    const Case cases[] = {
        {"none", {}, -1, -1},
        {"every kind", {board(1, 3), board(2, 2), board(3, 9), board(4, 1)}, 3, 2},
        {"subject tasks only", {board(5, 3)}, -1, -1},
        {"two dialogue tasks", {board(6, 2), board(7, 2)}, -1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        models::OdsPatientAdmission a;
        a.taskBoards = c.boards;
        EXPECT_EQ(client::ReviewTaskTable::taskOf(a, Kind::scoring), c.scoring);
        EXPECT_EQ(client::ReviewTaskTable::taskOf(a, Kind::dialogue), c.dialogue);
    }
}

}  // namespace
