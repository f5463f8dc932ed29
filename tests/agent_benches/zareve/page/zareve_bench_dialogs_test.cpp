#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>

#include "agent_benches/zareve/page/zareve_create_library_dialog.h"
#include "agent_benches/zareve/page/zareve_import_dialog.h"
#include "agent_benches/zareve/page/zareve_import_list.h"
#include "agent_benches/zareve/page/zareve_library_menu_dialog.h"
#include "agent_benches/zareve/page/zareve_source_review_dialog.h"
#include "agent_benches/zareve/page/zareve_task_planner_dialog.h"
#include "framework/config/application.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/theme/app_theme.h"
#include "support/run_task.h"
#include "support/shown_dialog.h"
#include "zareve_bench_page_fixture.h"

namespace {

using agent_benches::ZareveCreateLibraryDialog;
using agent_benches::ZareveImportStatus;
using agent_benches::ZareveTaskPlannerDialog;
using agent_benches::ZareveTaskSourceStrategy;
using agent_benches::ZareveTaskTemplate;
using testing_support::waitUntil;

void chooseSpecialty(ZareveCreateLibraryDialog& dialog, const QString& value) {
    dialog.specialtyField()->setCurrentIndex(dialog.specialtyField()->findData(value));
}

TEST(ZareveCreateLibraryDialog, CreateNeedsANameAndAUsableSpecialty) {
    ZareveCreateLibraryDialog dialog;
    EXPECT_EQ(dialog._selectedSpecialty(), QStringLiteral("psych"));
    EXPECT_FALSE(dialog.createButton()->isEnabled());
    QTest::keyClicks(dialog.nameField(), "   ");
    EXPECT_FALSE(dialog.createButton()->isEnabled());
    dialog.nameField()->insert(QStringLiteral("精神库"));
    EXPECT_TRUE(dialog.createButton()->isEnabled());

    chooseSpecialty(dialog, ZareveCreateLibraryDialog::kCustom);
    EXPECT_TRUE(dialog.customSpecialtyField()->isVisibleTo(&dialog));
    struct Case {
        QString custom;
        bool valid;
    };
    const Case cases[] = {
        {"rheumatology", true},
        {"rehab-2", true},
        {"  rehab  ", true},
        {"Rheumatology", false},
        {"2rehab", false},
        {"re_hab", false},
        {"a" + QString(127, 'b'), true},
        {"a" + QString(128, 'b'), false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.custom.toStdString());
        dialog.customSpecialtyField()->setText(c.custom);
        EXPECT_EQ(dialog._customSpecialtyValid(), c.valid);
        EXPECT_EQ(dialog.createButton()->isEnabled(), c.valid);
        if (c.valid) {
            EXPECT_EQ(dialog._selectedSpecialty(), c.custom.trimmed());
        }
    }
    dialog.customSpecialtyField()->setText("BAD");
    chooseSpecialty(dialog, "oncology");
    EXPECT_FALSE(dialog.customSpecialtyField()->isVisibleTo(&dialog));
    ASSERT_TRUE(dialog.createButton()->isEnabled());
    dialog.descriptionField()->setPlainText(" 描述 ");
    QTest::mouseClick(dialog.createButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(dialog.request());
    EXPECT_EQ(dialog.request()->name, QStringLiteral("   精神库"));
    EXPECT_EQ(dialog.request()->description, QStringLiteral(" 描述 "));
    EXPECT_EQ(dialog.request()->specialtyId, QStringLiteral("oncology"));
}

TEST(ZareveCreateLibraryDialog, TheDescriptionStopsAtTwoThousandCharacters) {
    ZareveCreateLibraryDialog dialog;
    dialog.descriptionField()->setPlainText(QString(1999, 'x'));
    EXPECT_EQ(dialog.descriptionCounter()->text(), QStringLiteral("1999/2000"));
    dialog.descriptionField()->moveCursor(QTextCursor::End);
    QTest::keyClicks(dialog.descriptionField(), "abc");
    EXPECT_EQ(dialog.descriptionField()->toPlainText().size(), 2000);
    EXPECT_EQ(dialog.descriptionCounter()->text(), QStringLiteral("2000/2000"));
}

TEST(ZareveCreateLibraryDialog, CancelAndEscapeAnswerNothing) {
    for (const bool escape : {false, true}) {
        auto* parent = new QWidget;
        parent->show();
        std::optional<std::optional<agent_benches::ZareveBenchLibraryCreationRequest>> answer;
        auto asking = [](QWidget* p, auto* out) -> QCoro::Task<> {
            *out = co_await ZareveCreateLibraryDialog::ask(p);
        }(parent, &answer);
        ZareveCreateLibraryDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] { return (dialog = parent->findChild<ZareveCreateLibraryDialog*>()) != nullptr; }));
        QTest::keyClicks(dialog->nameField(), "kb");
        if (escape) {
            // The typed name is dropped only once the user agrees.
            QTest::keyClick(dialog, Qt::Key_Escape);
            auto* question = testing_support::shownDialog<framework::ConfirmDialog>();
            ASSERT_NE(question, nullptr);
            EXPECT_TRUE(dialog->isVisible());
            QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
        } else {
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        }
        testing_support::runTask(std::move(asking));
        ASSERT_TRUE(answer);
        EXPECT_FALSE(*answer);
        delete parent;
    }
}

struct PlannedTask {
    ZareveTaskTemplate taskTemplate;
    QString goal;
    ZareveTaskSourceStrategy strategy;
    bool authorized;
};

agent_benches::KnowledgeLibrary plannerLibrary() {
    return agent_benches::KnowledgeLibrary(
        "kb-a", "抑郁库", {}, "psych", {agent_benches::ZareveLibraryOwnerKind::expert, "user:7"},
        agent_benches::ZareveLibraryLifecycle::draft,
        {{"user:7", agent_benches::ZareveLibraryRole::author}}, "v1",
        "2026-01-31T08:15:00.123456Z");
}

TEST(ZareveTaskPlannerDialog, ConfirmNeedsAGoalAndTheDeclarationForUserOriginals) {
    QList<PlannedTask> planned;
    ZareveTaskPlannerDialog dialog(plannerLibrary(), [&](ZareveTaskTemplate t, const QString& goal,
                                                         ZareveTaskSourceStrategy s, bool a) {
        planned.append({t, goal, s, a});
    });
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("为“抑郁库”创建资料任务"));
    EXPECT_EQ(dialog.templateField()->count(), 6);
    EXPECT_EQ(dialog.strategyField()->count(), 4);
    EXPECT_EQ(dialog.templateField()->currentText(), QStringLiteral("整理指南与共识"));
    EXPECT_FALSE(dialog.confirmButton()->isEnabled());
    QTest::keyClicks(dialog.goalField(), "  ");
    EXPECT_FALSE(dialog.confirmButton()->isEnabled());
    dialog.goalField()->insertPlainText(QStringLiteral("抑郁指南"));
    EXPECT_TRUE(dialog.confirmButton()->isEnabled());

    struct Case {
        ZareveTaskSourceStrategy strategy;
        bool tick;
        bool boxShown;
        bool hintShown;
        bool enabled;
    };
    const Case cases[] = {
        {ZareveTaskSourceStrategy::userProvidedOriginal, false, true, true, false},
        {ZareveTaskSourceStrategy::userProvidedOriginal, true, true, false, true},
        {ZareveTaskSourceStrategy::metadataSearch, false, false, false, true},
        {ZareveTaskSourceStrategy::licensedOriginal, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.strategy));
        dialog.authorizedOriginalBox()->setChecked(c.tick);
        dialog.strategyField()->setCurrentIndex(dialog.strategyField()->findData(int(c.strategy)));
        EXPECT_EQ(dialog.authorizedOriginalBox()->isVisibleTo(&dialog), c.boxShown);
        EXPECT_EQ(dialog.declarationHint()->isVisibleTo(&dialog), c.hintShown);
        EXPECT_EQ(dialog.confirmButton()->isEnabled(), c.enabled);
    }
    EXPECT_TRUE(planned.isEmpty());
}

TEST(ZareveTaskPlannerDialog, ConfirmingPassesTheChoicesAndTheUntrimmedGoalOnceThenCloses) {
    QList<PlannedTask> planned;
    ZareveTaskPlannerDialog dialog(plannerLibrary(), [&](ZareveTaskTemplate t, const QString& goal,
                                                         ZareveTaskSourceStrategy s, bool a) {
        planned.append({t, goal, s, a});
    });
    dialog.show();
    dialog.templateField()->setCurrentIndex(
        dialog.templateField()->findData(int(ZareveTaskTemplate::draftReview)));
    dialog.strategyField()->setCurrentIndex(
        dialog.strategyField()->findData(int(ZareveTaskSourceStrategy::chinesePublisherMetadata)));
    dialog.goalField()->setPlainText(QStringLiteral(" 审阅草稿 "));
    QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);
    ASSERT_EQ(planned.size(), 1);
    EXPECT_EQ(planned[0].taskTemplate, ZareveTaskTemplate::draftReview);
    EXPECT_EQ(planned[0].strategy, ZareveTaskSourceStrategy::chinesePublisherMetadata);
    EXPECT_EQ(planned[0].goal, QStringLiteral(" 审阅草稿 "));
    EXPECT_FALSE(planned[0].authorized);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

class ZareveImportDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_shared<agent_benches_testing::FolderZareveBenchHost>(dir.filePath("kbs"));
        const QList<std::tuple<QString, agent_benches::ZareveImportFileType, ZareveImportStatus>>
            rows = {
                {"a.md", agent_benches::ZareveImportFileType::md, ZareveImportStatus::pending},
                {"b.pdf", agent_benches::ZareveImportFileType::pdf, ZareveImportStatus::built},
                {"c.txt", agent_benches::ZareveImportFileType::txt, ZareveImportStatus::failed},
                {"d.txt", agent_benches::ZareveImportFileType::txt, ZareveImportStatus::approved},
            };
        for (const auto& [name, type, status] : rows) {
            agent_benches::ZareveImportedDocumentSummary summary;
            summary.importId = "import-" + name;
            summary.fileName = name;
            summary.fileType = type;
            summary.status = status;
            summary.sourcePath = "/src/" + name;
            summary.contentPath = "imports/" + name + ".md";
            summary.characterCount = 42;
            host->importsList.append(summary);
            host->importTexts.insert(summary.importId, "正文 " + name);
        }
        list = std::make_unique<agent_benches::ZareveImportList>(
            host, agent_benches::ZareveBenchWorkspaceBinding(
                      agent_benches::ZareveAuthoringHostBinding(7, "kb-a", "ws-kb"), dir.path()));
        _toasts = framework::Application::on(
            "toast", [this](const QVariant& text) { toasts.append(text.toString()); }, true);
    }
    void TearDown() override { framework::Application::off("toast", _toasts); }

    std::unique_ptr<agent_benches::ZareveImportDialog> openDialog() {
        auto dialog = std::make_unique<agent_benches::ZareveImportDialog>(list.get());
        dialog->show();
        EXPECT_TRUE(waitUntil([&] { return list->imports().has_value(); }));
        EXPECT_TRUE(waitUntil([&] { return dialog->detailStack()->currentIndex() == 1; }))
            << dialog->detailMessage()->text().toStdString() << " rows "
            << dialog->listView()->model()->rowCount();
        return dialog;
    }
    QStandardItemModel* model(agent_benches::ZareveImportDialog& dialog) {
        return qobject_cast<QStandardItemModel*>(dialog.listView()->model());
    }

    QTemporaryDir dir;
    std::shared_ptr<agent_benches_testing::FolderZareveBenchHost> host;
    std::unique_ptr<agent_benches::ZareveImportList> list;
    QStringList toasts;

private:
    int _toasts = 0;
};

TEST_F(ZareveImportDialogTest, RowsShowTypeAndStatusAndTheRememberedSelectionOutlivesTheDialog) {
    auto dialog = openDialog();
    QStandardItemModel* rows = model(*dialog);
    ASSERT_EQ(rows->rowCount(), 4);
    EXPECT_EQ(rows->item(0)->text(), QStringLiteral("a.md\nMD · 待审核"));
    EXPECT_EQ(rows->item(1)->text(), QStringLiteral("b.pdf\nPDF · 已构建候选"));
    EXPECT_EQ(rows->item(2)->text(), QStringLiteral("c.txt\nTXT · 失败"));
    EXPECT_EQ(dialog->listView()->currentIndex().row(), 0);
    EXPECT_EQ(dialog->detailTitle()->text(), QStringLiteral("a.md"));
    EXPECT_EQ(dialog->detailStatus()->text(), QStringLiteral("状态：待审核 · 字符数：42"));

    QTest::mouseClick(dialog->listView()->viewport(), Qt::LeftButton, {},
                      dialog->listView()->visualRect(rows->index(2, 0)).center());
    ASSERT_TRUE(waitUntil([&] { return dialog->detailTitle()->text() == "c.txt"; }));
    EXPECT_FALSE(dialog->approveButton()->isEnabled());
    EXPECT_FALSE(dialog->rejectButton()->isEnabled());
    dialog.reset();
    dialog = openDialog();
    EXPECT_EQ(dialog->listView()->currentIndex().row(), 2);
    EXPECT_EQ(dialog->detailText()->toPlainText(), QStringLiteral("正文 c.txt"));
}

TEST_F(ZareveImportDialogTest, ReviewButtonsChangeAPendingImportAndFailuresShowAsToasts) {
    auto dialog = openDialog();
    ASSERT_TRUE(dialog->approveButton()->isEnabled());
    QTest::mouseClick(dialog->approveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return list->imports() && list->imports()->first().status == ZareveImportStatus::approved;
    }));
    ASSERT_TRUE(waitUntil([&] { return dialog->detailStatus()->text().contains("已审核"); }));
    EXPECT_FALSE(dialog->approveButton()->isEnabled());

    QTest::mouseClick(dialog->buildButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.last(), QStringLiteral("构建失败：zareve_bench.local_build_unavailable"));
    EXPECT_EQ(host->builds.last(), (QStringList{"import-a.md", "import-d.txt"}));

    QTest::mouseClick(dialog->importButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return toasts.size() == 2; }));
    EXPECT_EQ(toasts.last(), QStringLiteral("导入失败：zareve_bench.local_build_unavailable"));
}

// The keyboard closes the dialog as its close button does: Escape, or Enter or Space on the
// focused close button, which never presses the default "审核通过" behind it.
TEST_F(ZareveImportDialogTest, EscapeAndEnterOrSpaceOnTheCloseButtonCloseIt) {
    const struct {
        const char* what;
        bool onClose;
        Qt::Key key;
    } cases[] = {{"escape", false, Qt::Key_Escape},
                 {"enter on close", true, Qt::Key_Return},
                 {"space on close", true, Qt::Key_Space}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto dialog = openDialog();
        ASSERT_TRUE(dialog->approveButton()->isEnabled());
        QWidget* target = c.onClose ? static_cast<QWidget*>(dialog->closeButton())
                                    : static_cast<QWidget*>(dialog->listView());
        target->setFocus();
        QTest::keyClick(target, c.key);
        EXPECT_FALSE(dialog->isVisible());
        QCoreApplication::processEvents();
        EXPECT_EQ(list->imports()->first().status, ZareveImportStatus::pending);
    }
}

// 审核通过 pressed from the keyboard reloads the detail; the keyboard goes on to 构建本地候选,
// the next button still enabled, instead of back to the dialog's close button.
TEST_F(ZareveImportDialogTest, AReviewFromTheKeyboardKeepsTheFocusInTheDetail) {
    auto dialog = openDialog();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    dialog->approveButton()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(dialog->approveButton()->hasFocus());
    QTest::keyClick(dialog->approveButton(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return dialog->detailStatus()->text().contains("已审核"); }));
    ASSERT_FALSE(dialog->approveButton()->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), dialog->buildButton());
}

TEST_F(ZareveImportDialogTest, AnEmptyListSaysSo) {
    host->importsList.clear();
    auto dialog = std::make_unique<agent_benches::ZareveImportDialog>(list.get());
    ASSERT_TRUE(waitUntil([&] { return list->imports().has_value(); }));
    EXPECT_EQ(dialog->listMessage()->text(), QStringLiteral("尚未导入资料"));
    EXPECT_EQ(dialog->detailMessage()->text(), QStringLiteral("选择左侧资料查看详情"));
}

}  // namespace

namespace {

TEST(ZareveSourceReviewDialog, ShowsPlaceholdersWithoutDetailsAndAnswersTheDecisionWithTheNote) {
    agent_benches::ZareveSourceReviewItem item{
        {"source.pubmed-1", QStringLiteral("sha256:") + QString(64, QChar('c'))}};
    item.note = QStringLiteral("旧备注");
    agent_benches::ZareveSourceReviewDialog bare(item, std::nullopt);
    EXPECT_EQ(bare.details()->text(),
              QStringLiteral("来源 ID：source.pubmed-1\n题名：本地 metadata 未提供\n类型：未登记\n"
                             "定位：未提供\nPMID/DOI：未登记\n可用性：未知\n许可：未知\n"
                             "摘要：本地未保存摘要\n内容摘要 SHA-256：sha256:") +
                  QString(64, QChar('c')));
    EXPECT_EQ(bare.noteField()->toPlainText(), QStringLiteral("旧备注"));
    bare.noteField()->setPlainText(QStringLiteral("改了"));
    QTest::mouseClick(bare.cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(bare.answer());

    const framework::Json hit = framework::Json::parse(
        R"({"title":"指南","doi":"10.1/x","landingUrl":"https://example.org/a"})");
    agent_benches::ZareveSourceReviewDialog full(item, hit);
    EXPECT_TRUE(full.details()->text().contains("题名：指南\n"));
    EXPECT_TRUE(full.details()->text().contains("PMID/DOI：10.1/x\n"));
    EXPECT_TRUE(full.details()->text().endsWith("来源页面：https://example.org/a"));
    full.noteField()->setPlainText(QStringLiteral("重复收录"));
    QTest::mouseClick(full.duplicateButton(), Qt::LeftButton);
    ASSERT_TRUE(full.answer());
    EXPECT_EQ(full.answer()->decision, agent_benches::ZareveSourceReviewDecision::duplicate);
    EXPECT_EQ(full.answer()->note, QStringLiteral("重复收录"));
}

}  // namespace

namespace {

// Under the application's theme a multi-line field shows where it is: its bottom edge differs
// from its inside, on the dialogs that ask for a description and a review note.
TEST(ZareveDialogFields, MultiLineFieldsShowTheirEdgeUnderTheTheme) {
    framework::AppTheme::instance().install(framework::Brightness::Light);
    const agent_benches::ZareveSourceReviewItem item{
        {"source.pubmed-1", QStringLiteral("sha256:") + QString(64, QChar('c'))}};
    ZareveCreateLibraryDialog create;
    agent_benches::ZareveSourceReviewDialog review(item, std::nullopt);
    const std::pair<QWidget*, QPlainTextEdit*> cases[] = {
        {&create, create.descriptionField()},
        {&review, review.noteField()},
    };
    for (const auto& [dialog, field] : cases) {
        dialog->resize(640, 480);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        const QImage shot = dialog->grab().toImage();
        const qreal ratio = shot.devicePixelRatio();
        const QPoint inside = field->mapTo(dialog, QPoint(field->width() / 2, field->height() / 2));
        const QPoint edge = field->mapTo(dialog, QPoint(field->width() / 2, field->height() - 1));
        EXPECT_NE(shot.pixelColor(inside * ratio), shot.pixelColor(edge * ratio))
            << field->metaObject()->className() << " on " << dialog->windowTitle().toStdString();
        dialog->hide();
    }
}

}  // namespace

namespace {

// What a field of a dialog holds.
QString fieldText(QWidget* field) {
    if (auto* line = qobject_cast<QLineEdit*>(field)) return line->text();
    return qobject_cast<QPlainTextEdit*>(field)->toPlainText();
}

// Over a shown window the bench's asking dialogs are layers of it, not windows a window manager
// frames and stacks. A press beside a form leaves it open with what was typed; the library menu,
// with nothing to lose, closes and answers nothing.
TEST(ZareveBenchDialogs, OverAShownWindowTheyAreLayersAndOnlyTheMenuClosesOnAPressBeside) {
    struct Case {
        const char* name;
        // Asks over the window; ends when the dialog does.
        QCoro::Task<> (*ask)(QWidget* window);
        framework::ModalLayerDialog* (*shown)();
        // What is typed into; none: nothing to type.
        QWidget* (*field)(framework::ModalLayerDialog* dialog);
        bool closesOnPressBeside;
    };
    const Case cases[] = {
        {"library creation",
         [](QWidget* window) -> QCoro::Task<> { co_await ZareveCreateLibraryDialog::ask(window); },
         []() -> framework::ModalLayerDialog* {
             return testing_support::shownDialog<ZareveCreateLibraryDialog>();
         },
         [](framework::ModalLayerDialog* d) -> QWidget* {
             return static_cast<ZareveCreateLibraryDialog*>(d)->nameField();
         },
         false},
        {"source review",
         [](QWidget* window) -> QCoro::Task<> {
             const agent_benches::ZareveSourceReviewItem item{{"source.pubmed-1", "sha256:c"}};
             co_await agent_benches::ZareveSourceReviewDialog::ask(window, item, std::nullopt);
         },
         []() -> framework::ModalLayerDialog* {
             return testing_support::shownDialog<agent_benches::ZareveSourceReviewDialog>();
         },
         [](framework::ModalLayerDialog* d) -> QWidget* {
             return static_cast<agent_benches::ZareveSourceReviewDialog*>(d)->noteField();
         },
         false},
        {"library menu",
         [](QWidget* window) -> QCoro::Task<> {
             co_await agent_benches::ZareveLibraryMenuDialog::ask(window, {}, std::nullopt);
         },
         []() -> framework::ModalLayerDialog* {
             return testing_support::shownDialog<agent_benches::ZareveLibraryMenuDialog>();
         },
         nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(1280, 800);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoro::Task<> asking = c.ask(&window);
        framework::ModalLayerDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = c.shown()) != nullptr; }));
        EXPECT_FALSE(dialog->isWindow());
        EXPECT_EQ(dialog->parentWidget(), &window);
        EXPECT_EQ(dialog->geometry(), window.rect());
        QWidget* field = c.field ? c.field(dialog) : nullptr;
        if (field) QTest::keyClicks(field, "kb");
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_EQ(dialog->isVisible(), !c.closesOnPressBeside);
        if (field) {
            EXPECT_TRUE(fieldText(field).endsWith("kb")) << "the input stays";
        }
        if (dialog->isVisible()) dialog->reject();
        testing_support::runTask(std::move(asking));
    }
}

// "我的知识库" is 420 wide: an entry's description and status, longer than that, wrap onto
// further lines of its row instead of running off the list's right edge behind a sideways
// scroll bar.
TEST(ZareveLibraryMenuDialogTest, AnEntrysTextWrapsInsideTheDialog) {
    framework::AppTheme::instance().install(framework::Brightness::Light);
    const struct {
        const char* what;
        QString description;
        int fontPixels;  // 0: the theme's
    } cases[] = {
        {"a description longer than the dialog",
         QStringLiteral("成人失眠的诊断、认知行为治疗、药物治疗与随访管理的国内外指南和专家共识，"
                        "以及睡眠卫生教育材料"),
         0},
        {"the status alone longer than the dialog", QStringLiteral("insomnia"), 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const agent_benches::KnowledgeLibrary record(
            QStringLiteral("kb-a"), QStringLiteral("Sleep guideline KB"), c.description,
            QStringLiteral("psych"),
            {agent_benches::ZareveLibraryOwnerKind::expert, QStringLiteral("user:7")},
            agent_benches::ZareveLibraryLifecycle::draft,
            {{QStringLiteral("user:7"), agent_benches::ZareveLibraryRole::author}},
            QStringLiteral("local-kb-v1"), QStringLiteral("2026-01-31T08:15:00Z"));
        const agent_benches::ZareveBenchLibrary entry{
            record, true,
            QStringLiteral("账号本地知识库可用；可整理来源、编辑草稿和构建本地候选制品。")};
        QWidget window;
        if (c.fontPixels > 0) {
            QFont font = window.font();
            font.setPixelSize(c.fontPixels);
            window.setFont(font);
        }
        window.resize(1280, 800);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoro::Task<std::optional<agent_benches::ZareveLibraryMenuChoice>> asking =
            agent_benches::ZareveLibraryMenuDialog::ask(&window, {entry}, QStringLiteral("kb-a"));
        agent_benches::ZareveLibraryMenuDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            return (dialog =
                        testing_support::shownDialog<agent_benches::ZareveLibraryMenuDialog>());
        }));
        QApplication::processEvents();
        QListView* list = dialog->listView();
        const QModelIndex row = list->model()->index(0, 0);
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
        const QRect rect = list->visualRect(row);
        EXPECT_LE(rect.right(), list->viewport()->width() - 1);
        // The name, then the description and the status on at least three lines.
        EXPECT_GE(rect.height(), 4 * list->fontMetrics().lineSpacing()) << rect.height();
        dialog->reject();
        testing_support::runTask(std::move(asking));
    }
}

}  // namespace
