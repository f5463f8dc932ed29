#include "client/features/resource/knowledge_bases_tab.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>

#include "client/features/resource/knowledge_base_creation_dialog.h"
#include "client/features/resource/library_tile_grid.h"
#include "client/features/resource/resource_library_context.h"
#include "client/features/resource/resource_unavailable.h"
#include "framework/core/errors.h"
#include "framework/platform/elided_label.h"
#include "framework/theme/app_theme.h"
#include "support/drawn_ink.h"
#include "support/run_task.h"

namespace {

using agent_benches::KnowledgeLibrary;
using agent_benches::ZareveBenchLibrary;
using agent_benches::ZareveBenchLibraryCreationRequest;
using agent_benches::ZareveLibraryLifecycle;
using client::KnowledgeBasesTab;
using testing_support::waitUntil;

ZareveBenchLibrary libraryEntry(const QString& id, const QString& name,
                                ZareveLibraryLifecycle lifecycle, const QString& description,
                                const QString& updatedAt = "2026-01-31T08:15:00.123Z") {
    KnowledgeLibrary record(id, name, description, "psych",
                            {agent_benches::ZareveLibraryOwnerKind::expert, "user:7"}, lifecycle,
                            {{"user:7", agent_benches::ZareveLibraryRole::author}}, "local-kb-v1",
                            updatedAt);
    const bool archived = lifecycle == ZareveLibraryLifecycle::archived;
    return {record, !archived, archived ? "此知识库已归档。" : "可用"};
}

void clickCard(QWidget* card) {
    const QPoint centre = card->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, card->mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, card->mapToGlobal(centre),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(card, &press);
    QApplication::sendEvent(card, &release);
}

// Lets pending continuations run.
void spin() {
    waitUntil([] { return false; }, std::chrono::milliseconds(30));
}

// The whole text of a label of the card, before any cut.
QString childText(QWidget* card, const char* name) {
    auto* label = card->findChild<QLabel*>(QString::fromLatin1(name));
    if (auto* elided = qobject_cast<framework::ElidedLabel*>(label)) return elided->fullText();
    return label ? label->text() : QStringLiteral("<none>");
}

// The tab over scripted callbacks: the listing answers `answers` in turn (a failure when none
// is left or the answer is empty and `failNext` is set), and the bench "closes" at once.
class KnowledgeBasesTabTest : public testing::Test {
protected:
    KnowledgeBasesTab::Services services() {
        return {
            .load = [this]() -> QCoro::Task<QList<ZareveBenchLibrary>> {
                ++loads;
                if (failNext) {
                    failNext = false;
                    throw framework::IoError("cannot read kbs");
                }
                co_return QList<ZareveBenchLibrary>(listed);
            },
            .open = [this](QString id) -> QCoro::Task<bool> {
                opened << id;
                co_return true;
            },
            .create = [this](ZareveBenchLibraryCreationRequest request)
                -> QCoro::Task<ZareveBenchLibrary> {
                requests.append(request);
                if (failCreate)
                    throw framework::StateError("zareve_bench.library_creation_invalid");
                ZareveBenchLibrary created =
                    libraryEntry("kb-new", request.name, ZareveLibraryLifecycle::draft, {});
                listed.append(created);
                co_return created;
            },
            .askCreation =
                [this](QWidget*) -> QCoro::Task<std::optional<ZareveBenchLibraryCreationRequest>> {
                co_return std::optional<ZareveBenchLibraryCreationRequest>(answer);
            },
            .showSnackBar = [this](QString text) { snacks << text; },
        };
    }
    std::unique_ptr<KnowledgeBasesTab> openTab() {
        auto tab = std::make_unique<KnowledgeBasesTab>(services());
        tab->resize(1000, 600);
        tab->show();
        EXPECT_TRUE(waitUntil([&] { return tab->state() != KnowledgeBasesTab::State::loading; }));
        return tab;
    }

    QList<ZareveBenchLibrary> listed;
    bool failNext = false;
    bool failCreate = false;
    std::optional<ZareveBenchLibraryCreationRequest> answer;
    int loads = 0;
    QStringList opened;
    QList<ZareveBenchLibraryCreationRequest> requests;
    QStringList snacks;
};

TEST_F(KnowledgeBasesTabTest, CardsShowTheLibraryAndOnlyAvailableOnesOpen) {
    listed = {libraryEntry("kb-1", "睡眠指南", ZareveLibraryLifecycle::draft, "  "),
              libraryEntry("kb-2", "旧库", ZareveLibraryLifecycle::archived, "说明")};
    auto tab = openTab();
    ASSERT_EQ(tab->state(), KnowledgeBasesTab::State::listed);
    EXPECT_EQ(tab->grid()->count(), 2);

    std::unique_ptr<QWidget> first(tab->makeCard(0));
    first->resize(420, 170);
    EXPECT_EQ(childText(first.get(), "knowledgeBaseDescription"), "账号本地知识库")
        << "a blank description";
    EXPECT_EQ(
        childText(first.get(), "knowledgeBaseFooter"),
        "版本 local-kb-v1 · 更新于 " + KnowledgeBasesTab::_formatDate("2026-01-31T08:15:00.123Z"));
    EXPECT_EQ(first->findChild<QLabel*>("archivedChip"), nullptr);
    std::unique_ptr<QWidget> second(tab->makeCard(1));
    ASSERT_NE(second->findChild<QLabel*>("archivedChip"), nullptr);
    EXPECT_EQ(second->findChild<QLabel*>("archivedChip")->text(), "已归档");

    clickCard(second.get());
    EXPECT_TRUE(opened.isEmpty()) << "an archived card does not react";
    clickCard(first.get());
    EXPECT_EQ(opened, QStringList{"kb-1"});
    EXPECT_TRUE(waitUntil([&] { return loads == 2; })) << "coming back reloads the list";
}

// Tab reaches a card that opens, which shows it has the keyboard and opens on Return or Space;
// an archived card is passed over.
TEST_F(KnowledgeBasesTabTest, TheKeyboardReachesAndOpensAnAvailableCard) {
    listed = {libraryEntry("kb-1", "睡眠指南", ZareveLibraryLifecycle::draft, "说明"),
              libraryEntry("kb-2", "旧库", ZareveLibraryLifecycle::archived, "说明")};
    auto tab = openTab();
    std::unique_ptr<QWidget> available(tab->makeCard(0));
    std::unique_ptr<QWidget> archived(tab->makeCard(1));
    EXPECT_EQ(archived->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(available->focusPolicy() & Qt::TabFocus);

    available->resize(420, 170);
    available->show();
    available->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(available.get()));
    const QImage unfocused = available->grab().toImage();
    available->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(available->hasFocus());
    EXPECT_NE(available->grab().toImage(), unfocused) << "the focus shows on the card";

    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        opened.clear();
        QTest::keyClick(available.get(), key);
        EXPECT_EQ(opened, QStringList{"kb-1"}) << key;
    }
}

TEST_F(KnowledgeBasesTabTest, AFailedListingOffersRefreshAndAnEmptyOneOffersCreation) {
    failNext = true;
    auto tab = openTab();
    ASSERT_EQ(tab->state(), KnowledgeBasesTab::State::failed);
    EXPECT_EQ(tab->notice()->title(), "本地知识库暂不可用");
    EXPECT_EQ(tab->notice()->message(), "当前账号的知识库目录读取失败，请刷新后重试。");
    ASSERT_NE(tab->notice()->button(), nullptr);
    EXPECT_EQ(tab->notice()->button()->text(), "刷新");

    tab->notice()->button()->click();
    ASSERT_TRUE(waitUntil([&] { return tab->state() == KnowledgeBasesTab::State::empty; }));
    EXPECT_EQ(tab->notice()->title(), "暂无本地知识库");
    EXPECT_EQ(tab->notice()->message(), "当前账号还没有可用的本地知识库。");
    EXPECT_EQ(tab->notice()->button()->text(), "新建知识库");

    answer = ZareveBenchLibraryCreationRequest{"新库", "", "psych"};
    tab->notice()->button()->click();
    ASSERT_TRUE(waitUntil([&] { return tab->state() == KnowledgeBasesTab::State::listed; }));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].name, "新库");
    EXPECT_EQ(opened, QStringList{"kb-new"}) << "the new library opens in the bench";
    EXPECT_EQ(tab->libraries().size(), 1);
    EXPECT_TRUE(snacks.isEmpty());
}

TEST_F(KnowledgeBasesTabTest, ACancelledOrRefusedCreationChangesNothing) {
    auto tab = openTab();
    ASSERT_EQ(tab->state(), KnowledgeBasesTab::State::empty);
    tab->_create();
    spin();
    EXPECT_TRUE(requests.isEmpty()) << "cancelled";

    answer = ZareveBenchLibraryCreationRequest{"名", QString(2001, u'x'), "psych"};
    failCreate = true;
    tab->_create();
    ASSERT_TRUE(waitUntil([&] { return !snacks.isEmpty(); }));
    EXPECT_EQ(snacks, QStringList{"知识库创建失败，请稍后重试。"});
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(loads, 1) << "the list is unchanged";
    EXPECT_EQ(tab->state(), KnowledgeBasesTab::State::empty);
}

TEST(KnowledgeBaseCreationDialogTest, ABlankNameKeepsTheDialogOpen) {
    client::KnowledgeBaseCreationDialog dialog;
    EXPECT_EQ(dialog.width(), 520);
    dialog.show();
    dialog.nameField()->setText("   ");
    dialog.createButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.request(), std::nullopt);

    dialog.nameField()->setText("  睡眠  ");
    dialog.descriptionField()->setPlainText(" ");
    const auto request = dialog.request();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->name, "睡眠");
    EXPECT_EQ(request->description, "") << "the description may be empty";
    EXPECT_EQ(request->specialtyId, "psych");
    dialog.createButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(KnowledgeBaseCreationDialogTest, TheFocusedFieldIsOutlinedInTheFocusColour) {
    client::KnowledgeBaseCreationDialog dialog;
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const QColor ring = framework::AppTheme::tokens().focusRing;
    const auto edge = [](QWidget* field) {
        const QImage shot = field->grab().toImage();
        return shot.pixelColor(0, shot.height() / 2);
    };
    for (QWidget* field : {static_cast<QWidget*>(dialog.nameField()),
                           static_cast<QWidget*>(dialog.descriptionField())}) {
        SCOPED_TRACE(field->metaObject()->className());
        field->setFocus(Qt::TabFocusReason);
        QTest::qWait(20);
        EXPECT_LE(testing_support::colourDistance(edge(field), ring), 24)
            << edge(field).name().toStdString();
        dialog.cancelButton()->setFocus(Qt::TabFocusReason);
        QTest::qWait(20);
        EXPECT_GT(testing_support::colourDistance(edge(field), ring), 60)
            << "resting " << edge(field).name().toStdString();
    }
}

TEST(KnowledgeBaseCreationDialogTest, TabFollowsTheReadingOrder) {
    client::KnowledgeBaseCreationDialog dialog;
    const QList<QWidget*> expected{dialog.nameField(), dialog.descriptionField(),
                                   dialog.cancelButton(), dialog.createButton()};
    QWidget* at = dialog.nameField();
    for (int i = 0; i < expected.size(); ++i, at = at->nextInFocusChain()) {
        while (at->focusPolicy() == Qt::NoFocus) at = at->nextInFocusChain();
        EXPECT_EQ(at, expected[i]) << "stop " << i;
    }
}

TEST(KnowledgeBasesTabDates, AValidTimeShowsItsLocalDateAndAnyOtherTextStays) {
    const QDateTime instant = QDateTime::fromString("2026-01-31T23:30:00.000Z", Qt::ISODateWithMs);
    EXPECT_EQ(KnowledgeBasesTab::_formatDate("2026-01-31T23:30:00.000Z"),
              instant.toLocalTime().date().toString("yyyy-MM-dd"));
    EXPECT_EQ(KnowledgeBasesTab::_formatDate("2026-01-31T23:30:00Z"),
              instant.toLocalTime().date().toString("yyyy-MM-dd"));
    for (const char* text : {"昨天", "", "2026-13-40"})
        EXPECT_EQ(KnowledgeBasesTab::_formatDate(text), QString::fromUtf8(text));
}

TEST(ResourceLibraryContextTest, EveryPartMustBePresent) {
    struct Case {
        qint64 userId;
        const char* tenant;
        const char* productLine;
        const char* locale;
        bool valid;
    };
    const Case cases[] = {
        {7, "demo", "1", "zh-CN", true},   {0, "demo", "1", "zh-CN", false},
        {-3, "demo", "1", "zh-CN", false}, {7, "  ", "1", "zh-CN", false},
        {7, "demo", "", "zh-CN", false},   {7, "demo", "1", " ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userId);
        try {
            const auto context =
                client::ResourceLibraryContext::create(c.userId, c.tenant, c.productLine, c.locale);
            EXPECT_TRUE(c.valid);
            EXPECT_EQ(context.userId, c.userId);
        } catch (const framework::StateError& e) {
            EXPECT_FALSE(c.valid);
            EXPECT_STREQ(e.what(), "resource_library.context_invalid");
        }
    }
}

}  // namespace
