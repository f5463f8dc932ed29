#include "framework/platform/selection_area.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

using framework::SelectionParticipant;

struct Piece : SelectionParticipant {
    framework::SelectionResult dispatchSelectionEvent(const framework::SelectionEvent&) override {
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

}  // namespace
