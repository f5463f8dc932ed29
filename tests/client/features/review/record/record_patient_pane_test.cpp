#include "client/features/review/record/record_patient_pane.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include "client/data/research_api.h"
#include "client/data/stores/project_store.h"
#include "client/data/stores/research_store.h"
#include "client/data/task_board_api.h"
#include "client/features/review/components/admission_diagnosis_card.h"
#include "client/features/review/components/admission_task_card.h"
#include "client/features/review/review_fixture.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/star_rating.h"
#include "framework/platform/text_editing_controller.h"
#include "framework/platform/virtual_masonry_grid.h"
#include "support/shown_dialog.h"

namespace {

using testing_support::runTask;
using testing_support::waitUntil;

class RecordPatientPaneTest : public testing_support::ReviewTest {
protected:
    void SetUp() override {
        ReviewTest::SetUp();
        researchApi = std::make_shared<client::ResearchApi>(dio);
        pane = std::make_unique<client::RecordPatientPane>(
            client::RecordPatientPane::Services{authStore, projects, research, researchApi,
                                                std::make_shared<client::TaskBoardApi>(dio)});
        pane->resize(600, 800);
        pane->show();
    }
    void TearDown() override {
        waitUntil([this] { return dio->dio().requestsInFlight() == 0; });
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(w)) delete w;
        }
        pane.reset();
        ReviewTest::TearDown();
    }

    void show(const QString& empi, qint64 admissionId) {
        research->setAdsPatientDetailTmp(runTask(researchApi->patientDetail(empi, admissionId)));
    }
    // The widgets of the pane's last build (the earlier ones are deleted first).
    template <class T>
    QList<T*> live() const {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return pane->findChildren<T*>();
    }
    // The texts of every row, each scrolled into view in turn (only rows near the view live).
    QStringList allLabelTexts() const {
        QStringList texts;
        for (QLabel* l : live<QLabel>()) texts.append(l->text());
        framework::VirtualMasonryGrid* rows = pane->rows();
        for (int item = 0; item < rows->itemCount(); ++item) {
            rows->scrollToItem(item);
            for (QLabel* l : live<QLabel>()) texts.append(l->text());
        }
        return texts;
    }
    // The rows whose card is a T, scrolled through from top to bottom.
    template <class T>
    qsizetype cardRows() const {
        QSet<QString> keys;
        framework::VirtualMasonryGrid* rows = pane->rows();
        rows->relayout();
        for (int item = 0; item < rows->itemCount(); ++item) {
            rows->scrollToItem(item);
            for (T* card : live<T>()) {
                const int of = rows->itemOfWidget(card);
                if (of >= 0) keys.insert(QString::number(of));
            }
        }
        rows->scrollToItem(0);
        return keys.size();
    }
    // The card of a row, scrolled into view.
    template <class T>
    T* cardOf(const QString& key) const {
        framework::VirtualMasonryGrid* rows = pane->rows();
        rows->relayout();
        rows->scrollToItem(rows->itemOfKey(key));
        QWidget* row = rows->liveWidget(key);
        return row ? row->findChild<T*>() : nullptr;
    }
    QPushButton* button(const QString& text) const {
        for (QPushButton* b : live<QPushButton>()) {
            if (b->text() == text) return b;
        }
        return nullptr;
    }
    void confirmDelete() {
        framework::ConfirmDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&dialog] {
            return (dialog = testing_support::shownDialog<framework::ConfirmDialog>()) != nullptr;
        }));
        EXPECT_EQ(dialog->messageLabel()->text(), "是否删除？");
        EXPECT_EQ(dialog->confirmButton()->text(), "删除");
        dialog->confirmButton()->click();
    }
    qsizetype taskCount() const {
        return research->adsPatientDetailTmp()->admissions.first().taskBoards->size();
    }

    std::shared_ptr<client::ResearchApi> researchApi;
    std::unique_ptr<client::RecordPatientPane> pane;
};

TEST_F(RecordPatientPaneTest, ShowsNothingSelectedThenThePatientsAdmissions) {
    QStringList texts;
    for (QLabel* l : live<QLabel>()) texts.append(l->text());
    EXPECT_TRUE(texts.contains("尚未选中"));
    show(QStringLiteral("E1001"), 1001);
    texts = allLabelTexts();
    EXPECT_TRUE(texts.contains("EMPI: E1001"));
    EXPECT_TRUE(texts.contains("入院: 20份病历"));
    EXPECT_TRUE(texts.contains("入院（1001）"));
    EXPECT_TRUE(texts.contains("出院 (1份)"));
    EXPECT_EQ(button(QStringLiteral("复制")), nullptr) << "only administrators copy";
}

TEST_F(RecordPatientPaneTest, OnlyTheCardsNearTheViewLiveAndTabWalksTheRowsInOrder) {
    show(QStringLiteral("E1001"), 1001);
    framework::VirtualMasonryGrid* rows = pane->rows();
    rows->relayout();
    const qsizetype all = cardRows<client::AdmissionDiagnosisCard>();
    EXPECT_LT(live<client::AdmissionDiagnosisCard>().size(), all) << "not one widget per card";
    // Tab from the header's code button goes on into the first admission's rows.
    QApplication::setActiveWindow(pane.get());
    pane->codeButton()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), pane->codeButton());
    QList<QString> reached;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const int item = rows->itemOfWidget(QApplication::focusWidget());
        if (item >= 0 && (reached.isEmpty() || reached.last() != QString::number(item)))
            reached.append(QString::number(item));
    }
    ASSERT_GE(reached.size(), 2);
    EXPECT_LT(reached[0].toInt(), reached[1].toInt()) << "reading order";
    EXPECT_GE(reached[0].toInt(), rows->itemOfKey(QStringLiteral("admission:0")));
}

TEST_F(RecordPatientPaneTest, TheCodeNeedsThreeCharactersAndCancelKeepsTheStoredOne) {
    show(QStringLiteral("E1002"), 2001);
    pane->editOrSaveCode();
    ASSERT_TRUE(pane->isEditingCode());
    EXPECT_TRUE(pane->codeText()->text().isEmpty()) << "no code yet";
    pane->codeText()->setText(QStringLiteral("F4"));
    pane->editOrSaveCode();
    EXPECT_TRUE(toasted("诊断编码长度不足3位"));
    EXPECT_TRUE(pane->isEditingCode()) << "editing goes on";
    EXPECT_TRUE(server->requestsTo(QStringLiteral("/workbench/updatePatientCode")).isEmpty());

    pane->codeText()->setText(QStringLiteral("F41"));
    pane->editOrSaveCode();
    EXPECT_FALSE(pane->isEditingCode());
    ASSERT_TRUE(toasted("保存成功"));
    EXPECT_EQ(research->adsPatientDetailTmp()->info.diagnosisCode, "F41");
    EXPECT_EQ(server->requestsTo(QStringLiteral("/workbench/updatePatientCode")).last().body.dump(),
              R"({"id":2,"code":"F41"})");

    pane->editOrSaveCode();
    pane->codeText()->setText(QStringLiteral("X999"));
    pane->cancelCode();
    EXPECT_FALSE(pane->isEditingCode());
    QLabel* shown = nullptr;
    for (QLabel* l : live<QLabel>()) {
        if (l->objectName() == "diagnosisCode") shown = l;
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), "F41") << "nothing sent, the stored code shown";
}

TEST_F(RecordPatientPaneTest, ChoosingTheSetStarCountClearsTheRating) {
    show(QStringLiteral("E1001"), 1001);
    ASSERT_EQ(research->adsPatientDetailTmp()->info.stars, 4);
    pane->rate(4);
    EXPECT_EQ(research->adsPatientDetailTmp()->info.stars, 0) << "shown at once";
    ASSERT_TRUE(waitUntil([this] {
        return !server->requestsTo(QStringLiteral("/workbench/patientRating/E1001/0")).isEmpty();
    }));
    pane->rate(2);
    EXPECT_EQ(research->adsPatientDetailTmp()->info.stars, 2);
    QApplication::processEvents();
    EXPECT_EQ(pane->stars()->value(), 2);
}

TEST_F(RecordPatientPaneTest, DiagnosesCollapseToAdmissionAndDischargeOnes) {
    show(QStringLiteral("E1001"), 1001);
    QApplication::processEvents();
    const auto first = research->adsPatientDetailTmp()->admissions.first();
    ASSERT_EQ(first.diagnoses->size(), 3);
    const qsizetype collapsed = cardRows<client::AdmissionDiagnosisCard>();
    EXPECT_EQ(collapsed, 2 + 19) << "the outpatient diagnosis is hidden; one per other admission";
    research->setAdsPatientDetailTmp([this] {
        auto d = *research->adsPatientDetailTmp();
        d.admissions[0].diagnosesExpanded = true;
        return d;
    }());
    QApplication::processEvents();
    EXPECT_EQ(cardRows<client::AdmissionDiagnosisCard>(), collapsed + 1);
}

TEST_F(RecordPatientPaneTest, TasksAreCreatedInTheSelectedGroupAndDeletedAfterTheQuestion) {
    show(QStringLiteral("E1001"), 1001);
    QApplication::processEvents();
    const qsizetype before = taskCount();
    ASSERT_EQ(before, 4);
    auto* card = cardOf<client::AdmissionDiagnosisCard>(QStringLiteral("diagnosis:0:0"));
    ASSERT_NE(card, nullptr);
    card->scoringButton()->click();
    EXPECT_TRUE(toasted("请先选择分组"));

    runTask(projects->getAllGroups());
    projects->resetSelectedGroup(projects->researchGroups().first().id);
    QApplication::processEvents();
    cardOf<client::AdmissionDiagnosisCard>(QStringLiteral("diagnosis:0:0"))
        ->dialogueButton()
        ->click();
    ASSERT_TRUE(waitUntil([this, before] { return taskCount() == before + 1; }))
        << "the record is reloaded with the new task";
    EXPECT_EQ(research->adsPatientDetailTmp()->admissions.first().taskBoards->last().type, 2);

    QApplication::processEvents();
    auto* added = cardOf<client::AdmissionTaskCard>(QStringLiteral("task:0:%1").arg(before));
    ASSERT_NE(added, nullptr) << "the first admission's new task card";
    added->deleteButton()->click();
    confirmDelete();
    ASSERT_TRUE(waitUntil([this, before] { return taskCount() == before; }));
}

}  // namespace
