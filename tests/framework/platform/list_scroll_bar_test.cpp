#include "framework/platform/list_scroll_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QRegion>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTest>
#include <memory>
#include <vector>

namespace {

using framework::ListScrollBar;

// The bar under test, with the handle the style places, a count of its paint events and the
// region of the last one.
class ProbeBar : public ListScrollBar {
public:
    ProbeBar() : ListScrollBar(Qt::Vertical) {}
    int paints = 0;
    QRegion painted;

    QRect handle() const {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider,
                                       this);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        painted = event->region();
        ListScrollBar::paintEvent(event);
    }
};

// Fusion, drawn at half opacity over what the bar showed before.
class SeeThroughStyle : public QProxyStyle {
public:
    SeeThroughStyle() : QProxyStyle(QStringLiteral("Fusion")) {}
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        painter->save();
        painter->setOpacity(0.5);
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        painter->restore();
    }
};

class ListScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        bar.setRange(0, 100000);
        bar.setPageStep(300);
        bar.setValue(50000);
        bar.resize(bar.sizeHint().width(), 300);
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
        paintsOf([] {});
    }
    // The paint events that `change` leads to, once the posted ones are delivered.
    template <class Change>
    int paintsOf(Change change) {
        QCoreApplication::sendPostedEvents();
        const int before = bar.paints;
        change();
        QCoreApplication::sendPostedEvents();
        return bar.paints - before;
    }

    ProbeBar bar;
};

// Values and ranges that move or resize the handle by a pixel paint; those that leave it where
// it was do not. An empty range paints too (styles draw it disabled).
TEST_F(ListScrollBarTest, PaintsWhenTheHandleMovesOrResizesAndOnlyThen) {
    struct Step {
        const char* what;
        void (*apply)(QScrollBar&, int);
        int maximum;  // where the steps start from
        int value;
        int from;
        int to;
        int by;
    };
    const auto setValue = [](QScrollBar& b, int v) { b.setValue(v); };
    const Step steps[] = {
        {"value", setValue, 100000, 50000, 50000, 53000, 7},
        {"range", [](QScrollBar& b, int v) { b.setMaximum(v); }, 3000, 1000, 3000, 0, -10},
        {"page step", [](QScrollBar& b, int v) { b.setPageStep(v); }, 3000, 1000, 300, 900, 3},
    };
    for (const Step& step : steps) {
        paintsOf([&] {
            bar.setRange(0, step.maximum);
            bar.setPageStep(300);
            bar.setValue(step.value);
        });
        int moved = 0;
        int kept = 0;
        for (int v = step.from; step.by > 0 ? v <= step.to : v >= step.to; v += step.by) {
            const QRect handle = bar.handle();
            const bool empty = bar.minimum() == bar.maximum();
            const int paints = paintsOf([&] { step.apply(bar, v); });
            const bool changed =
                bar.handle() != handle || (bar.minimum() == bar.maximum()) != empty;
            EXPECT_EQ(paints, changed ? 1 : 0) << step.what << " " << v;
            ++(changed ? moved : kept);
        }
        // Both kinds of step happened.
        EXPECT_GT(moved, 0) << step.what;
        EXPECT_GT(kept, 0) << step.what;
    }
}

// A step of the handle repaints the rows of the old and the new handle (and a few around each,
// for its frame), not the groove between them nor the arrows. Where the palette leaves the bar
// see-through, a step repaints all of it, as QScrollBar does.
TEST_F(ListScrollBarTest, AStepOfTheHandleRepaintsItsRowsWhereTheBarIsOpaque) {
    struct Case {
        const char* what;
        QStyle* (*style)();
        bool rowsOnly;
    };
    const Case cases[] = {
        {"Fusion", [] { return QStyleFactory::create(QStringLiteral("Fusion")); }, true},
        // Pages beside the handle, and nothing under it.
        {"Windows", [] { return QStyleFactory::create(QStringLiteral("Windows")); }, false},
        {"Fusion, see-through", []() -> QStyle* { return new SeeThroughStyle; }, false},
    };
    const auto rows = [&](const QRect& handle) {
        return QRegion(0, handle.top() - 3, bar.width(), handle.height() + 6);
    };
    for (const Case& c : cases) {
        const std::unique_ptr<QStyle> style(c.style());
        paintsOf([&] { bar.setStyle(style.get()); });
        for (const int to : {50400, 90000, 0}) {
            const QRect from = bar.handle();
            ASSERT_EQ(paintsOf([&] { bar.setValue(to); }), 1) << c.what << " " << to;
            const QRect now = bar.handle();
            if (c.rowsOnly) {
                EXPECT_TRUE((QRegion(from) + now - bar.painted).isEmpty()) << c.what << " " << to;
                EXPECT_TRUE((bar.painted - rows(from) - rows(now)).isEmpty())
                    << c.what << " " << to;
            } else {
                EXPECT_EQ(bar.painted, QRegion(bar.rect())) << c.what << " " << to;
            }
        }
        bar.setStyle(nullptr);
    }
}

TEST_F(ListScrollBarTest, HoverAndPressOnTheHandlePaint) {
    const QPoint onHandle = bar.handle().center();
    EXPECT_GE(paintsOf([&] { QTest::mouseMove(&bar, onHandle); }), 1);
    EXPECT_GE(paintsOf([&] { QTest::mousePress(&bar, Qt::LeftButton, {}, onHandle); }), 1);
    EXPECT_GE(paintsOf([&] { QTest::mouseRelease(&bar, Qt::LeftButton, {}, onHandle); }), 1);
    EXPECT_GE(paintsOf([&] { QTest::mouseMove(&bar, {bar.width() / 2, 2}); }), 1);
}

enum class Mouse { None, HoverHandle, PressHandle, PressAddArrow };

// Pages drawn to their own size: all of them changes as the handle moves.
constexpr const char* kPagesInGradients =
    "QScrollBar { background: #c0c0c0; } "
    "QScrollBar::add-page, QScrollBar::sub-page { background: "
    "qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #ffffff, stop:1 #203040); }";

// One state of a bar, reached the way a list reaches it: the handle walks from `from` to `to`
// one value (a fraction of a pixel) at a time, each step painted before the next.
struct Scene {
    const char* name;
    Qt::Orientation orientation = Qt::Vertical;
    int maximum = 1000;
    int from = 0;
    int to = 0;
    Mouse mouse = Mouse::None;
    bool enabled = true;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    const char* style = nullptr;       // a style of the factory instead of the application's
    const char* styleSheet = nullptr;  // set on the window, as the application sets its own
};

// Where the style puts the handle of `bar`: where the mouse aims.
QRect handleOf(const QScrollBar& bar) {
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = option.sliderValue = bar.value();
    option.pageStep = bar.pageStep();
    option.singleStep = bar.singleStep();
    if (bar.orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider,
                                       &bar);
}

// Windows that show a bar in a scene and read back what the window holds of it.
class ScrollBarPixelsTest : public ::testing::Test {
protected:
    // The application's own palette and style sheet, whatever an earlier test left: where a
    // palette leaves the style's pixels see-through, a plain bar shows its own paint history.
    void SetUp() override {
        _palette = QApplication::palette();
        _styleSheet = qApp->styleSheet();
        qApp->setStyleSheet({});
        QApplication::setPalette(QPalette(QColor(0xE4, 0xE4, 0xE4)));
    }
    void TearDown() override {
        QApplication::setPalette(_palette);
        qApp->setStyleSheet(_styleSheet);
    }

    // Each bar is shown in its own window of the same kind at the same place.
    struct Shown {
        std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
        QScrollBar* bar = nullptr;
    };

    Shown show(QScrollBar* bar, const Scene& scene) {
        Shown shown;
        shown.window->resize(360, 360);
        if (scene.styleSheet) shown.window->setStyleSheet(QString::fromLatin1(scene.styleSheet));
        shown.window->setLayoutDirection(scene.direction);
        bar->setParent(shown.window.get());
        if (scene.style) {
            _styles.emplace_back(QStyleFactory::create(QString::fromLatin1(scene.style)));
            bar->setStyle(_styles.back().get());
        }
        bar->setGeometry(scene.orientation == Qt::Vertical
                             ? QRect(20, 20, bar->sizeHint().width(), 300)
                             : QRect(20, 20, 300, bar->sizeHint().height()));
        bar->setRange(0, scene.maximum);
        bar->setPageStep(100);
        bar->setValue(scene.from);
        bar->setEnabled(scene.enabled);
        shown.bar = bar;
        shown.window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(shown.window.get()));
        QCoreApplication::sendPostedEvents();
        return shown;
    }

    // Steps the handle to `to`, painting what each step asks for.
    static void walk(QScrollBar& bar, int to) {
        const int by = bar.value() <= to ? 1 : -1;
        while (bar.value() != to) {
            bar.setValue(bar.value() + by);
            QCoreApplication::sendPostedEvents();
        }
    }

    static QImage pixels(const Shown& shown) {
        QCoreApplication::sendPostedEvents();
        QPaintDevice* device = shown.window->backingStore()->paintDevice();
        EXPECT_EQ(device->devType(), QInternal::Image);
        const QImage& window = *static_cast<QImage*>(device);
        const qreal ratio = window.devicePixelRatio();
        const QRect at = shown.bar->geometry();
        return window.copy(QRect(at.topLeft() * ratio, at.size() * ratio))
            .convertToFormat(QImage::Format_ARGB32);
    }

    // The scene played on `bar`: what its window holds at the end.
    QImage play(QScrollBar* bar, const Scene& scene) {
        Shown shown = show(bar, scene);
        QScrollBar& b = *shown.bar;
        const int middle = (scene.from + scene.to) / 2;
        walk(b, middle);
        QPoint pressed;
        if (scene.mouse == Mouse::HoverHandle) QTest::mouseMove(&b, handleOf(b).center());
        if (scene.mouse == Mouse::PressHandle || scene.mouse == Mouse::PressAddArrow) {
            pressed =
                scene.mouse == Mouse::PressHandle
                    ? handleOf(b).center()
                    : (scene.orientation == Qt::Vertical ? QPoint(b.width() / 2, b.height() - 3)
                                                         : QPoint(b.width() - 3, b.height() / 2));
            QTest::mousePress(&b, Qt::LeftButton, {}, pressed);
        }
        walk(b, scene.to);
        QImage image = pixels(shown);
        if (!pressed.isNull()) QTest::mouseRelease(&b, Qt::LeftButton, {}, pressed);
        QTest::mouseMove(shown.window.get(), {350, 350});
        QCoreApplication::sendPostedEvents();
        return image;
    }

    QPalette _palette;
    QString _styleSheet;
    std::vector<std::unique_ptr<QStyle>> _styles;
};

int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

// After the handle has walked there pixel by pixel, the bar shows what a plain QScrollBar shows
// in the same state: the rows it leaves unpainted are the same wherever the handle is.
TEST_F(ScrollBarPixelsTest, ShowsWhatAPlainScrollBarShows) {
    const Scene scenes[] = {
        {"vertical, at the start", Qt::Vertical, 1000, 80, 0},
        {"vertical, in the middle", Qt::Vertical, 1000, 400, 520},
        {"vertical, at the end", Qt::Vertical, 1000, 900, 1000},
        {"horizontal, at the start", Qt::Horizontal, 1000, 80, 0},
        {"horizontal, in the middle", Qt::Horizontal, 1000, 400, 520},
        {"horizontal, at the end", Qt::Horizontal, 1000, 900, 1000},
        {.name = "horizontal, right to left, at the end",
         .orientation = Qt::Horizontal,
         .from = 900,
         .to = 1000,
         .direction = Qt::RightToLeft},
        {"empty range", Qt::Vertical, 0, 0, 0},
        {.name = "disabled", .from = 400, .to = 520, .enabled = false},
        {.name = "hovered handle", .from = 400, .to = 520, .mouse = Mouse::HoverHandle},
        {.name = "pressed handle", .from = 400, .to = 520, .mouse = Mouse::PressHandle},
        {.name = "pressed arrow", .from = 900, .to = 980, .mouse = Mouse::PressAddArrow},
        {.name = "pressed arrow, horizontal",
         .orientation = Qt::Horizontal,
         .from = 900,
         .to = 980,
         .mouse = Mouse::PressAddArrow},
        {.name = "under a style sheet",
         .from = 900,
         .to = 1000,
         .styleSheet = "QWidget { font-family: \"Sans\"; }"},
        {.name = "Windows style", .from = 900, .to = 1000, .style = "Windows"},
        // The bar repaints whole here.
        {.name = "pages in gradients", .from = 400, .to = 520, .styleSheet = kPagesInGradients},
    };
    for (const Scene& scene : scenes) {
        const QImage plain = play(new QScrollBar(scene.orientation), scene);
        const QImage ours = play(new ListScrollBar(scene.orientation), scene);
        ASSERT_FALSE(plain.isNull()) << scene.name;
        EXPECT_EQ(differingPixels(ours, plain), 0) << scene.name;
    }
}

// After a new palette, size, layout direction or style, the handle's next steps leave nothing of
// the bar as it was before: it shows what a plain bar shows.
TEST_F(ScrollBarPixelsTest, NewPaletteSizeDirectionOrStyleLeaveNothingStale) {
    struct Change {
        const char* what;
        void (*apply)(QScrollBar&);
    };
    const Change changes[] = {
        {"a new palette",
         [](QScrollBar& b) {
             QPalette palette = b.palette();
             palette.setColor(QPalette::Button, QColor(0x30, 0x60, 0xA0));
             palette.setColor(QPalette::Window, QColor(0x20, 0x20, 0x28));
             b.setPalette(palette);
         }},
        {"a new size", [](QScrollBar& b) { b.resize(220, b.height()); }},
        {"right to left", [](QScrollBar& b) { b.setLayoutDirection(Qt::RightToLeft); }},
        {"a style that draws the pages",
         [](QScrollBar& b) { b.setStyleSheet(QString::fromLatin1(kPagesInGradients)); }},
    };
    const Scene scene{"horizontal", Qt::Horizontal, 1000, 400, 520};
    for (const Change& change : changes) {
        const auto play = [&](QScrollBar* bar) {
            Shown shown = show(bar, scene);
            walk(*shown.bar, 450);
            change.apply(*shown.bar);
            walk(*shown.bar, 520);
            return pixels(shown);
        };
        const QImage plain = play(new QScrollBar(Qt::Horizontal));
        const QImage ours = play(new ListScrollBar(Qt::Horizontal));
        EXPECT_EQ(differingPixels(ours, plain), 0) << "after " << change.what;
    }
}

}  // namespace
