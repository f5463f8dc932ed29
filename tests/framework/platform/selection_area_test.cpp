#include "framework/platform/selection_area.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

namespace {

using framework::SelectionParticipant;

struct Piece : SelectionParticipant {
    int selectAlls = 0;
    framework::SelectionResult dispatchSelectionEvent(const framework::SelectionEvent& e) override {
        if (e.type == framework::SelectionEvent::Type::SelectAll) ++selectAlls;
        return framework::SelectionResult::None;
    }
    framework::SelectionGeometry value() const override { return {}; }
    QList<QRectF> boundingBoxes() const override { return {}; }
    std::optional<QString> selectedContent() const override { return std::nullopt; }
};

// Replacing keeps document order: the new pieces stand where the first old one stood, else right
// after the piece named to follow, else at the end.
TEST(SelectionAreaTest, ReplacePutsTheNewPiecesWhereTheFirstOldOneStood) {
    QWidget host;
    framework::SelectionArea area(&host);
    Piece a, b, c, d, x, y, z, absent;
    for (Piece* p : {&a, &b, &c, &d}) area.add(p);
    using List = QList<SelectionParticipant*>;

    area.replace({&c, &b}, {&x, &y});
    EXPECT_EQ(area.participants(), (List{&a, &x, &y, &d}));
    area.replace({&absent}, {&z});
    EXPECT_EQ(area.participants(), (List{&a, &x, &y, &d, &z}));
    area.replace({&z, &a}, {});
    EXPECT_EQ(area.participants(), (List{&x, &y, &d}));
    area.replace({&d}, {&a, &b});
    EXPECT_EQ(area.participants(), (List{&x, &y, &a, &b}));
    area.replace({}, {&c}, &x);
    EXPECT_EQ(area.participants(), (List{&x, &c, &y, &a, &b}));
    area.replace({&b}, {&d}, &x);  // an old piece still decides
    EXPECT_EQ(area.participants(), (List{&x, &c, &y, &a, &d}));
    area.replace({}, {&z}, &absent);
    EXPECT_EQ(area.participants(), (List{&x, &c, &y, &a, &d, &z}));
    // A run standing together in order, as a streamed layout's last pieces are, shrinks or grows
    // in place.
    area.replace({&a, &d}, {&b});
    EXPECT_EQ(area.participants(), (List{&x, &c, &y, &b, &z}));
    area.replace({&b, &z}, {&a, &d, &z});
    EXPECT_EQ(area.participants(), (List{&x, &c, &y, &a, &d, &z}));
    area.replace({&x}, {&b});
    EXPECT_EQ(area.participants(), (List{&b, &c, &y, &a, &d, &z}));
}

// An event goes to the area whose host holds its widget, the innermost first: an area inside
// another takes its own keys, the outer one those of the rest of its host, a sibling none.
TEST(SelectionAreaTest, AnEventGoesToTheInnermostAreaThatHoldsItsWidget) {
    QWidget outer;
    auto* inner = new QWidget(&outer);
    auto* innerChild = new QWidget(inner);
    auto* outerChild = new QWidget(&outer);
    QWidget sibling;
    framework::SelectionArea outerArea(&outer);
    auto* innerArea = new framework::SelectionArea(inner);
    framework::SelectionArea siblingArea(&sibling);
    Piece outerPiece, innerPiece, siblingPiece;
    outerArea.add(&outerPiece);
    innerArea->add(&innerPiece);
    siblingArea.add(&siblingPiece);

    QTest::keyClick(innerChild, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(innerPiece.selectAlls, 1);
    EXPECT_EQ(outerPiece.selectAlls, 0);
    QTest::keyClick(outerChild, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(outerPiece.selectAlls, 1);
    EXPECT_EQ(innerPiece.selectAlls, 1);
    EXPECT_EQ(siblingPiece.selectAlls, 0);

    // A host that goes takes its area with it; the keys of what was inside go to the next.
    auto* kept = new QWidget(&outer);
    delete inner;
    QTest::keyClick(kept, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(outerPiece.selectAlls, 2);
}

}  // namespace
