// One message row: the bubble's side, colour and corners by author, group and type, and the
// picture widgets' forms by the picture's ratio.
#include "chat/widgets/message/message_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include "chat/widgets/chat_utils.h"
#include "chat/widgets/message/formatted_text.h"
#include "chat/widgets/message/image_message_widgets.h"
#include "chat/widgets/message/message_content.h"
#include "models/messages/media_messages.h"
#include "models/messages/status_messages.h"
#include "models/messages/stream_messages.h"
#include "models/messages/text_messages.h"
#include "support/run_task.h"

namespace {

using testing_support::waitUntil;

constexpr qint64 kRowMe = 7;
const QColor kRowBlue = QColor::fromRgba(0xFF438AFF);
const QColor kRowGrey = QColor::fromRgba(0xFFF5F5F7);

chat::ChatContext rowContext() {
    chat::ChatContext c;
    c.user.id = kRowMe;
    return c;
}

std::shared_ptr<models::MessageBody> rowText(qint64 author, const QString& content) {
    auto m = std::make_shared<models::TextMessage>();
    m->id = "t";
    m->author.id = author;
    m->content = content;
    return m;
}

std::shared_ptr<models::ImageMessage> rowPicture(std::optional<double> w, std::optional<double> h,
                                                 qint64 author = 1) {
    auto m = std::make_shared<models::ImageMessage>();
    m->id = "p";
    m->author.id = author;
    m->name = "长图.png";
    m->size = 1536;
    m->width = w;
    m->height = h;
    return m;
}

QString rowPng(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

struct RowShapeCase {
    const char* name;
    qint64 author;
    bool nextInGroup;
    QColor background;
    std::array<double, 4> radii;  // top-left, top-right, bottom-right, bottom-left
};

TEST(MessageWidgetTest, BubbleColourAndCornersFollowAuthorAndGroup) {
    const QList<RowShapeCase> cases{
        {"own, last of group", kRowMe, false, kRowBlue, {20, 20, 0, 20}},
        {"own, group goes on", kRowMe, true, kRowBlue, {20, 20, 20, 20}},
        {"other, last of group", 1, false, kRowGrey, {20, 20, 20, 0}},
        {"other, group goes on", 1, true, kRowGrey, {20, 20, 20, 20}},
    };
    for (const RowShapeCase& c : cases) {
        chat::MessageWidget row;
        row.setValues({.message = rowText(c.author, "你好"), .nextMessageInGroup = c.nextInGroup},
                      rowContext());
        EXPECT_EQ(row.bubble()->background(), c.background) << c.name;
        EXPECT_EQ(row.bubble()->radii(), c.radii) << c.name;
        EXPECT_EQ(row.isOwn(), c.author == kRowMe) << c.name;
    }
}

TEST(MessageWidgetTest, BareContentPicturesAndUnknownTypes) {
    chat::MessageWidget row;
    // Emoji alone: no bubble; one letter more: the blue bubble.
    row.setValues({.message = rowText(kRowMe, "😀😀")}, rowContext());
    EXPECT_TRUE(row.isBare());
    EXPECT_FALSE(row.bubble()->background().isValid());
    row.setValues({.message = rowText(kRowMe, "😀a")}, rowContext());
    EXPECT_EQ(row.bubble()->background(), kRowBlue);
    // The typing indicator never has a background.
    auto typing = std::make_shared<models::EnteringMessage>(models::EnteringMessage::placeholder());
    row.setValues({.message = typing}, rowContext());
    EXPECT_FALSE(row.bubble()->background().isValid());
    // An own picture sits on grey.
    row.setValues({.message = rowPicture(800, 600, kRowMe)}, rowContext());
    EXPECT_EQ(row.bubble()->background(), kRowGrey);
    // Type 999 draws nothing: no content, no bubble.
    auto unknown = std::make_shared<models::TextMessage>();
    unknown->type = 999;
    row.setValues({.message = unknown}, rowContext());
    EXPECT_EQ(row.content(), nullptr);
    EXPECT_TRUE(row.bubble()->isHidden());
}

// A short text stands on one line in a bubble as wide as the text; a long one fills the bubble's
// maximum width and wraps there.
TEST(MessageWidgetTest, ATextBubbleWidensToItsTextUpToTheMaximum) {
    struct Case {
        const char* name;
        qint64 author;
        QString content;
        bool fillsMaximum;
    };
    const QString longText = QStringLiteral("message number 1 ").repeated(12).trimmed();
    const Case cases[] = {
        {"own, short", kRowMe, QStringLiteral("message number 1"), false},
        {"other, short", 1, QStringLiteral("message number 1"), false},
        {"own, short Chinese", kRowMe, QStringLiteral("你好，请问今天怎么样"), false},
        {"own, long", kRowMe, longText, true},
    };
    constexpr int kMaximum = 510;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        auto* row = new chat::MessageWidget;
        row->setValues({.message = rowText(c.author, c.content), .maxBubbleWidth = kMaximum},
                       rowContext());
        column->addWidget(row);
        column->addStretch(1);
        window.resize(655, 400);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto* text = row->findChild<chat::FormattedText*>();
        ASSERT_NE(text, nullptr);
        const int oneLine = text->heightForWidth(5000);
        if (c.fillsMaximum) {
            EXPECT_EQ(row->bubble()->width(), kMaximum);
            // Every line of the wrapped text shows.
            EXPECT_EQ(text->height(), text->heightForWidth(text->width()));
            EXPECT_GT(text->height(), oneLine);
        } else {
            EXPECT_LT(row->bubble()->width(), kMaximum);
            EXPECT_EQ(text->height(), oneLine);
        }
    }
}

TEST(MessageWidgetTest, AReboundRowRedrawsTheSameMessageAndReplacesAnother) {
    chat::MessageWidget row;
    int taps = 0;
    int doubleTaps = 0;
    auto message = rowText(1, "一");
    chat::MessageWidgetValues values{.message = message};
    values.onTap = [&](const auto&) { ++taps; };
    values.onDoubleTap = [&](const auto&) { ++doubleTaps; };
    row.setValues(values, rowContext());
    row.resize(500, 100);
    row.show();
    chat::MessageContent* first = row.content();
    row.setValues(values, rowContext());
    EXPECT_EQ(row.content(), first);
    QTest::mouseClick(row.bubble(), Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    QTest::mouseDClick(row.bubble(), Qt::LeftButton);
    EXPECT_EQ(doubleTaps, 1);
    values.message = rowText(1, "二");
    row.setValues(values, rowContext());
    EXPECT_NE(row.content(), first);
}

// A new bubble width (a scroll bar came or went) keeps the content of a text, whose layout follows
// the width, and builds a picture's again, whose size it sets.
TEST(MessageWidgetTest, ANewBubbleWidthRebuildsOnlyAPicturesContent) {
    struct Case {
        const char* name;
        std::shared_ptr<models::MessageBody> message;
        bool rebuilt;
    };
    const QList<Case> cases{{"text", rowText(1, "一段回答"), false},
                            {"picture", rowPicture(800, 600), true}};
    for (const Case& c : cases) {
        chat::MessageWidget row;
        row.setValues({.message = c.message, .maxBubbleWidth = 998}, rowContext());
        const QPointer<chat::MessageContent> first = row.content();
        ASSERT_TRUE(first) << c.name;
        row.setValues({.message = c.message, .maxBubbleWidth = 987}, rowContext());
        EXPECT_EQ(row.content() != first.data(), c.rebuilt) << c.name;
        EXPECT_EQ(row.bubble()->maximumWidth(), 987) << c.name;
        // Only the picture is clipped to the bubble's rounded shape.
        EXPECT_EQ(row.bubble()->clipsContent(), c.rebuilt) << c.name;
    }
}

// A streamed answer that grows by a paragraph repaints the strip it gains and its bubble's
// bottom corners, not the paragraphs it already showed.
TEST(MessageWidgetTest, AGrowingAnswerRepaintsOnlyItsBottom) {
    struct Window : QWidget {
        QRegion painted;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent*>(event)->region().translated(
                    static_cast<QWidget*>(watched)->mapTo(this, QPoint()));
            return false;
        }
    } window;
    auto* column = new QVBoxLayout(&window);
    column->setAlignment(Qt::AlignTop);
    auto* row = new chat::MessageWidget;
    column->addWidget(row);
    auto answer = std::make_shared<models::StreamTextMessage>();
    answer->id = "s";
    answer->author.id = 1;
    for (int i = 0; i < 12; ++i) answer->append(QStringLiteral("第 %1 段的文字。\n\n").arg(i));
    row->setValues({.message = answer, .maxBubbleWidth = 500}, rowContext());
    window.resize(600, 1400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.installEventFilter(&window);
    for (QWidget* w : window.findChildren<QWidget*>()) w->installEventFilter(&window);
    QTest::qWait(20);
    const int before = row->bubble()->height();
    ASSERT_GT(before, 300);
    window.painted = QRegion();
    answer->append(QStringLiteral("新的一段。"));
    row->setValues({.message = answer, .maxBubbleWidth = 500}, rowContext());
    ASSERT_TRUE(waitUntil([&] { return row->bubble()->height() > before; }));
    ASSERT_TRUE(waitUntil([&] { return !window.painted.isEmpty(); }));
    QTest::qWait(20);
    const QRect dirty = window.painted.boundingRect();
    EXPECT_GT(dirty.top(), row->bubble()->mapTo(&window, QPoint(0, before / 2)).y())
        << "repainted from " << dirty.top() << " of a bubble " << before << " high";
    EXPECT_GE(dirty.bottom(), row->bubble()->mapTo(&window, QPoint(0, before)).y());
}

// A bubble over a list's plain ground paints all its pixels, so the ground fills none under it,
// and the window shows what it shows when the ground paints there too: the ground's colour
// outside the rounded corners included.
TEST(MessageWidgetTest, ABubbleOverAPlainGroundCoversItWithTheSamePixels) {
    struct Spy : QObject {
        QRegion painted;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    } spy;
    QWidget window;
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0xE8, 0xEE, 0xF6));
    window.setPalette(palette);
    window.resize(700, 160);
    // As a list's viewport is: a child that fills its background. Beside it the same row on the
    // window itself, whose ground the bubble leaves to the window.
    auto* ground = new QWidget(&window);
    ground->setAutoFillBackground(true);
    ground->setGeometry(0, 0, 350, 160);
    auto* onGround = new chat::MessageWidget(ground);
    auto* onWindow = new chat::MessageWidget(&window);
    for (chat::MessageWidget* row : {onGround, onWindow}) {
        row->setValues(
            {.message = rowText(1, QStringLiteral("你好，这是一条消息。")), .maxBubbleWidth = 300},
            rowContext());
        row->setGeometry(row == onGround ? 0 : 350, 0, 350, 160);
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(onGround->bubble()->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_FALSE(onWindow->bubble()->testAttribute(Qt::WA_OpaquePaintEvent));
    // Without the text cursor of the label that took the focus.
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    ground->installEventFilter(&spy);
    ground->update();
    ASSERT_TRUE(waitUntil([&] { return !spy.painted.isEmpty(); }));
    const QRect bubble(onGround->bubble()->mapTo(ground, QPoint()), onGround->bubble()->size());
    EXPECT_TRUE((spy.painted & bubble).isEmpty()) << "the ground filled under the bubble";
    const QImage shown =
        window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.width(), 700);
    EXPECT_EQ(shown.copy(0, 0, 350, 160), shown.copy(350, 0, 350, 160));
    EXPECT_EQ(shown.pixelColor(bubble.topLeft()), QColor(0xE8, 0xEE, 0xF6));
}

// A bubble painted a strip at a time, as a growing answer asks for it, shows the pixels of one
// painted whole: the straight middle, the edges and the corners.
TEST(MessageWidgetTest, ABubblePaintedInStripsMatchesOnePaintedWhole) {
    chat::MessageBubble bubble;
    bubble.setShape(kRowGrey, {16, 16, 16, 0}, false);
    bubble.resize(300, 200);
    const auto picture = [&](const QList<QRect>& strips) {
        QImage image(bubble.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        if (strips.isEmpty()) {
            bubble.render(&image, {}, {}, QWidget::DrawChildren);
        } else {
            for (const QRect& strip : strips)
                bubble.render(&image, strip.topLeft(), strip, QWidget::DrawChildren);
        }
        return image;
    };
    const QImage whole = picture({});
    ASSERT_EQ(whole.pixelColor(150, 100), kRowGrey);
    ASSERT_EQ(whole.pixelColor(0, 0), QColor(Qt::white));
    struct Case {
        const char* name;
        QList<QRect> strips;
    };
    const Case cases[] = {
        {"rows of the middle",
         {{0, 0, 300, 16}, {0, 16, 300, 90}, {0, 106, 300, 78}, {0, 184, 300, 16}}},
        {"one row at a time",
         [] {
             QList<QRect> rows;
             for (int y = 0; y < 200; ++y) rows.append({0, y, 300, 1});
             return rows;
         }()},
        {"strips across the corners", {{0, 0, 300, 20}, {0, 20, 300, 170}, {0, 190, 300, 10}}},
        {"a grown strip with the bottom corners", {{0, 0, 300, 120}, {0, 120, 300, 80}}},
        {"a strip within a corner band", {{0, 0, 300, 5}, {0, 5, 300, 195}}},
        {"a part of the width",
         {{0, 0, 300, 50}, {0, 50, 120, 100}, {120, 50, 180, 100}, {0, 150, 300, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(picture(c.strips), whole);
    }
}

TEST(PictureMessageTest, ADeclaredSizeShowsAtOnceAndAnExtremeRatioShowsTheThumbnailRow) {
    chat::ImageMessageWidget declared(rowPicture(800, 600), 300, rowContext());
    EXPECT_DOUBLE_EQ(declared.aspectRatio(), 800.0 / 600.0);
    EXPECT_EQ(declared.findChildren<QLabel*>().size(), 0);

    chat::ImageMessageWidget wide(rowPicture(2000, 100), 300, rowContext());
    const QLabel* name = wide.findChild<QLabel*>("pictureName");
    const QLabel* size = wide.findChild<QLabel*>("pictureSize");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(name->text(), "长图.png");
    EXPECT_EQ(size->text(), chat::formatBytes(1536));

    // Exactly 10 is still the large form.
    chat::ImageMessageWidget edge(rowPicture(1000, 100), 300, rowContext());
    EXPECT_EQ(edge.findChild<QLabel*>("pictureName"), nullptr);
}

TEST(PictureMessageTest, InlineDataIsDecodedAndGivesTheSizeWhenNoneIsDeclared) {
    auto message = rowPicture(std::nullopt, std::nullopt);
    message->base64 = rowPng(40, 20);
    // A worker decodes it; a small picture may be done before the widget is, so only the
    // settled size is certain.
    chat::ImageMessageWidget widget(message, 300, rowContext());
    ASSERT_TRUE(waitUntil([&] { return widget.isSettled() && !widget.frame().isNull(); }));
    EXPECT_EQ(widget.pictureSize(), QSizeF(40, 20));
    EXPECT_DOUBLE_EQ(widget.aspectRatio(), 2.0);

    // A local path is never read: it settles with nothing.
    auto local = rowPicture(std::nullopt, std::nullopt);
    local->uri = "/etc/hostname";
    chat::ImageMessageWidget refused(local, 300, rowContext());
    ASSERT_TRUE(waitUntil([&] { return refused.isSettled(); }));
    EXPECT_TRUE(refused.frame().isNull());
    EXPECT_EQ(refused.aspectRatio(), 0);
}

}  // namespace
