#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "framework/platform/selection_area.h"
#include "markdown_test_theme.h"
#include "support/print_to.h"
#include "widgets/markdown/drisk_markdown.h"
#include "widgets/markdown/markdown_layout.h"
#include "widgets/markdown/selectable_adapter.h"

namespace {

using framework::SelectionEvent;
using framework::SelectionResult;
using framework::SelectionStatus;
using widgets::SelectableAdapter;

// A formula 40 x 20 standing at (100, 50) of the area.
SelectableAdapter formula() {
    return SelectableAdapter(QStringLiteral("a+b"), [] { return QRectF(100, 50, 40, 20); });
}

SelectionEvent edge(SelectionEvent::Type type, QPointF at) {
    return {.type = type, .globalPosition = at};
}

TEST(SelectableAdapterTest, ADragEndingInsideSelectsTheWholeFormula) {
    SelectableAdapter adapter = formula();
    EXPECT_EQ(adapter.dispatchSelectionEvent(edge(SelectionEvent::Type::StartEdgeUpdate, {10, 10})),
              SelectionResult::Previous);
    EXPECT_EQ(adapter.dispatchSelectionEvent(edge(SelectionEvent::Type::EndEdgeUpdate, {110, 60})),
              SelectionResult::End);
    EXPECT_EQ(adapter.value().status, SelectionStatus::Uncollapsed);
    EXPECT_EQ(adapter.value().selectionRects, QList<QRectF>{QRectF(0, 0, 40, 20)});
    EXPECT_EQ(adapter.selectedContent(), QStringLiteral("a+b"));
    // Dragged backwards: the points swap.
    adapter.dispatchSelectionEvent(edge(SelectionEvent::Type::StartEdgeUpdate, {300, 300}));
    EXPECT_EQ(adapter.value().startSelectionPoint->localPosition, QPointF(40, 20));
    // Cleared: no highlight and nothing to copy.
    adapter.dispatchSelectionEvent({.type = SelectionEvent::Type::Clear});
    EXPECT_EQ(adapter.value().status, SelectionStatus::None);
    EXPECT_FALSE(adapter.selectedContent());
}

TEST(SelectableAdapterTest, ADragThatOnlyTouchesItsEdgeSelectsNothing) {
    SelectableAdapter adapter = formula();
    adapter.dispatchSelectionEvent(edge(SelectionEvent::Type::StartEdgeUpdate, {10, 10}));
    adapter.dispatchSelectionEvent(edge(SelectionEvent::Type::EndEdgeUpdate, {120, 50}));
    EXPECT_EQ(adapter.value().status, SelectionStatus::None);
    EXPECT_FALSE(adapter.selectedContent());
}

TEST(SelectableAdapterTest, ExtendingIntoItSelectsItInOneStepThenHandsOn) {
    SelectableAdapter adapter = formula();
    const SelectionEvent right{.type = SelectionEvent::Type::GranularlyExtend, .forward = true};
    EXPECT_EQ(adapter.dispatchSelectionEvent(right), SelectionResult::End);
    EXPECT_EQ(adapter.selectedContent(), QStringLiteral("a+b"));
    EXPECT_EQ(adapter.dispatchSelectionEvent(right), SelectionResult::Next);
    const SelectionEvent left{.type = SelectionEvent::Type::GranularlyExtend, .forward = false};
    EXPECT_EQ(adapter.dispatchSelectionEvent(left), SelectionResult::End);
    EXPECT_FALSE(adapter.selectedContent());
    EXPECT_EQ(adapter.dispatchSelectionEvent(left), SelectionResult::Previous);
    // A directional step that stays within the box keeps the near side.
    SelectableAdapter other = formula();
    EXPECT_EQ(other.dispatchSelectionEvent({.type = SelectionEvent::Type::DirectionallyExtend,
                                            .globalPosition = {120, 0},
                                            .direction = SelectionEvent::Direction::Forward}),
              SelectionResult::Next);
    EXPECT_FALSE(other.selectedContent());
    EXPECT_EQ(other.dispatchSelectionEvent({.type = SelectionEvent::Type::DirectionallyExtend,
                                            .globalPosition = {0, 0},
                                            .direction = SelectionEvent::Direction::NextLine}),
              SelectionResult::End);
    EXPECT_EQ(other.selectedContent(), QStringLiteral("a+b"));
}

// A message in a selection area.
struct SelectableMessage {
    QWidget host;
    framework::SelectionArea area{&host};
    widgets::DriskMarkdown* view = new widgets::DriskMarkdown(&host);

    explicit SelectableMessage(const QString& markdown) {
        auto* column = new QVBoxLayout(&host);
        column->setContentsMargins(10, 10, 10, 10);
        column->addWidget(view);
        column->addStretch();
        view->layoutObject().setTheme(lightMarkdownTheme());
        view->setContent(markdown);
        host.resize(420, 300);
        host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
};

TEST(MarkdownSelectionTest, SelectAllCopiesTheTextWithEachFormulasSourceInItsPlace) {
    SelectableMessage message(QStringLiteral("Sum \\(a+b\\) done\n\nNext **line**"));
    QTest::mouseClick(message.view, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::keyClick(&message.host, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(message.area.selectedText(), QStringLiteral("Sum a+b done\nNext line"));
    QTest::keyClick(&message.host, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Sum a+b done\nNext line"));
    message.area.clear();
    EXPECT_TRUE(message.area.selectedText().isEmpty());
}

TEST(MarkdownSelectionTest, ADragSelectsFromThePressToThePointer) {
    SelectableMessage message(QStringLiteral("Sum \\(a+b\\) done\n\nNext line"));
    const QPoint start = message.view->mapTo(&message.host, QPoint(0, 2));
    // Into the formula: all of it.
    const std::optional<QRectF> box = [&]() -> std::optional<QRectF> {
        for (auto* p : message.area.participants())
            if (p->selectedContent() == std::nullopt && dynamic_cast<SelectableAdapter*>(p))
                return p->boundingBoxes().first();
        return std::nullopt;
    }();
    ASSERT_TRUE(box);
    message.area.dragTo(start, box->center());
    EXPECT_EQ(message.area.selectedText(), QStringLiteral("Sum a+b"));
    // Down past the end: everything.
    message.area.dragTo(start, QPointF(400, 290));
    EXPECT_EQ(message.area.selectedText(), QStringLiteral("Sum a+b done\nNext line"));
}

TEST(MarkdownSelectionTest, ShiftArrowStepsThroughTextAndTakesAFormulaInOneStep) {
    SelectableMessage message(QStringLiteral("Sum \\(a+b\\) done"));
    for (int i = 0; i < 4; ++i) message.area.extend(true);
    EXPECT_EQ(message.area.selectedText(), QStringLiteral("Sum "));
    EXPECT_EQ(message.area.extend(true), SelectionResult::End);
    EXPECT_EQ(message.area.selectedText(), QStringLiteral("Sum a+b"));
    QTest::keyClick(&message.host, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(message.area.selectedText(), QStringLiteral("Sum a+b "));
}

TEST(MarkdownSelectionTest, AStreamedChunkKeepsTheSelectionOfTheTextBeforeIt) {
    SelectableMessage message(QStringLiteral("First paragraph \\(x\\).\n\nSecond"));
    message.area.selectAll();
    message.view->appendContent(QStringLiteral(" grows"));
    EXPECT_EQ(message.area.selectedText(), QStringLiteral("First paragraph x."));
}

// A chunk that lays a selected paragraph out again repaints it from its top, where the
// selection's look may change; an unselected one from the row the chunk changed.
TEST(MarkdownSelectionTest, AChunkRepaintsASelectedParagraphFromItsTop) {
    const QString text =
        QStringLiteral("Intro.\n\n") +
        QStringLiteral("Words that wrap over several rows of the message. ").repeated(6);
    SelectableMessage plain(text);
    SelectableMessage selected(text);
    selected.area.selectAll();
    const auto regionTop = [](SelectableMessage& message) {
        QSignalSpy region(&message.view->layoutObject(),
                          &widgets::MarkdownLayout::regionRepaintNeeded);
        message.view->appendContent(QStringLiteral(" more"));
        return region.isEmpty() ? -1.0 : region.takeFirst().at(0).toRectF().top();
    };
    const qreal unselectedTop = regionTop(plain);
    const qreal selectedTop = regionTop(selected);
    ASSERT_GE(selectedTop, 0);
    EXPECT_GT(unselectedTop, selectedTop + 40);
}

// Rows of a streamed paragraph hold its settled text and the text that went on after it; a drag
// to any point of them selects what it selects in the whole text.
TEST(MarkdownSelectionTest, ADragOverAStreamedParagraphSelectsWhatItSelectsInTheWholeText) {
    const QString text = QStringLiteral(
        "Words that stream in small chunks over a few rows of the message, with a "
        "[link](https://e.com/l) and \\(x+y\\) inside them, and more words until the end.");
    SelectableMessage whole(text);
    SelectableMessage streamed(QString{});
    for (qsizetype at = 0; at < text.size(); at += 3) {
        streamed.view->appendContent(
            QStringView(text).sliced(at, std::min<qsizetype>(3, text.size() - at)));
        streamed.area.selectAll();
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(streamed.view->height(), whole.view->height());
    const QPoint start = whole.view->mapTo(&whole.host, QPoint(0, 2));
    for (int y = 4; y < whole.view->height(); y += 6) {
        for (int x = 0; x < whole.view->width(); x += 5) {
            const QPoint to = whole.view->mapTo(&whole.host, QPoint(x, y));
            whole.area.dragTo(start, to);
            streamed.area.dragTo(start, to);
            ASSERT_EQ(streamed.area.selectedText(), whole.area.selectedText())
                << "at " << x << "," << y;
        }
    }
}

// The highlight follows every change of the selection and of the text: each picture equals
// that of a message laid out whole with the same selection.
TEST(MarkdownSelectionTest, TheHighlightFollowsEveryChangeOfTheSelection) {
    const QString start = QStringLiteral("Sum \\(a+b\\) done\n\nNext **line** of");
    SelectableMessage message(start);
    SelectableMessage whole(start);
    const auto picture = [](SelectableMessage& m) { return m.host.grab().toImage(); };
    const QImage unselected = picture(whole);
    message.area.selectAll();
    whole.area.selectAll();
    EXPECT_EQ(picture(message), picture(whole));
    EXPECT_NE(picture(message), unselected);
    message.area.clear();
    EXPECT_EQ(picture(message), unselected);

    message.view->appendContent(QStringLiteral("\n\nwords \\(x\\)"));
    SelectableMessage grown(start + QStringLiteral("\n\nwords \\(x\\)"));
    const QPoint from = grown.view->mapTo(&grown.host, QPoint(0, 2));
    const QPoint to =
        grown.view->mapTo(&grown.host, QPoint(grown.view->width() - 2, grown.view->height() - 2));
    message.area.dragTo(from, to);
    grown.area.dragTo(from, to);
    ASSERT_EQ(message.area.selectedText(), grown.area.selectedText());
    EXPECT_EQ(picture(message), picture(grown));

    // A chunk that lays selected lines out again: their look as if gathered afresh.
    message.view->appendContent(QStringLiteral(" and \\(y\\)\n\nmore"));
    const QImage kept = picture(message);
    Q_EMIT message.area.selectionChanged();
    EXPECT_EQ(kept, picture(message));
}

TEST(MarkdownSelectionTest, DraggingACodePanelScrollsItAndSelectsNothing) {
    SelectableMessage message(QStringLiteral("Before\n\n```\n") + QString(300, u'x') +
                              QStringLiteral("\n```"));
    widgets::MarkdownLayout& layout = message.view->layoutObject();
    QPoint body;
    for (int y = 0; y < int(layout.height()) && body.isNull(); y += 2)
        if (layout.hitAt({200, qreal(y)}).kind == widgets::MarkdownHit::Kind::CodeBody)
            body = QPoint(200, y + 10);
    ASSERT_FALSE(body.isNull());
    layout.wheel(body, QPoint(0, -600), Qt::ShiftModifier);
    const qreal scrolled = layout.codeScroll(0);
    ASSERT_GT(scrolled, 0);
    QTest::mousePress(message.view, Qt::LeftButton, {}, body);
    QMouseEvent move(QEvent::MouseMove, QPointF(body + QPoint(-80, 0)),
                     message.view->mapToGlobal(QPointF(body + QPoint(-80, 0))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(message.view, &move);
    QTest::mouseRelease(message.view, Qt::LeftButton, {}, body + QPoint(-80, 0));
    EXPECT_EQ(layout.codeScroll(0), scrolled + 80);
    EXPECT_TRUE(message.area.selectedText().isEmpty());
}

TEST(MarkdownSelectionTest, OutsideASelectionAreaNothingIsSelectable) {
    widgets::DriskMarkdown view;
    view.setContent(QStringLiteral("Sum \\(a+b\\) done"));
    view.resize(300, 100);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(framework::SelectionArea::of(&view), nullptr);
    QTest::mouseMove(&view, QPoint(20, 10));
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
