// The picture and document cards: inline Base64 pictures, the square default, refused local
// paths, a looping GIF, the PDF card without an address, and the footers' answers.
#include "chat/widgets/card/media_picture_cards.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QLabel>
#include <QMovie>
#include <QPdfDocument>

#include "chat/widgets/card/pdf_card.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using framework::Json;

QByteArray png(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

Json mediaHeader(int type) {
    return {{"author", {{"id", -1}}},
            {"id", "m"},
            {"type", type},
            {"nodeId", 6},
            {"returnable", false}};
}

TEST(MediaPictureCardsTest, InlinePicturesShowAndLocalPathsAreRefused) {
    const struct {
        const char* what;
        Json fields;
        bool shown;
        double ratio;
    } cases[] = {
        {"inline",
         {{"uri", ""},
          {"base64", png(40, 20).toBase64().toStdString()},
          {"width", 400},
          {"height", 200}},
         true,
         2.0},
        {"no size is square",
         {{"uri", ""}, {"base64", png(8, 8).toBase64().toStdString()}},
         true,
         1.0},
        {"a local path", {{"uri", "/etc/hosts"}}, false, 1.0},
        {"a file address", {{"uri", "file:///etc/hosts"}}, false, 1.0},
        {"bad base64", {{"uri", ""}, {"base64", "@@not base64@@"}}, false, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Json frame = mediaHeader(7);
        frame.update(c.fields);
        frame.update({{"name", "p"}, {"size", 0}});
        QStringList sent;
        chat::ImageCard card(models::ImageMessage::fromJson(frame),
                             [&](const QString& type, const QString& text, const QString& value) {
                                 sent = {type, text, value};
                             });
        ASSERT_TRUE(testing_support::waitUntil([&] { return card.isSettled(); }));
        EXPECT_EQ(!card.picture()->image().isNull(), c.shown);
        EXPECT_DOUBLE_EQ(card.picture()->aspectRatio(), c.ratio);
        card.actionBar()->buttons().first()->click();
        EXPECT_EQ(sent, QStringList({"trigger_next", "", ""}));
    }
}

TEST(MediaPictureCardsTest, AGifLoopsThroughItsFrames) {
    // Two frames made by Qt's GIF writer are not available; a one-frame GIF is written by hand.
    const QByteArray gif = QByteArray::fromHex(
        "47494638396101000100800000ff000000000021f90400000000002c00000000010001000002024401003b");
    Json frame = mediaHeader(8);
    frame.update(
        {{"url", ""}, {"base64", gif.toBase64().toStdString()}, {"name", "g"}, {"size", 0}});
    chat::GifCard card(models::GifMessage::fromJson(frame), {});
    ASSERT_TRUE(testing_support::waitUntil([&] { return card.isSettled(); }));
    ASSERT_NE(card.movie(), nullptr);
    EXPECT_FALSE(card.picture()->image().isNull());
    for (int i = 0; i < 3; ++i) card.step();  // past the last frame it starts again
    EXPECT_EQ(card.movie()->currentFrameNumber(), 0);
}

TEST(MediaPictureCardsTest, APdfWithoutAddressSaysSoAndKeepsItsOptions) {
    Json frame = mediaHeader(12);
    frame.update({{"mode", 0},
                  {"info",
                   {{"text", "知情同意书"},
                    {"img", ""},
                    {"url", ""},
                    {"contentId", 1},
                    {"nodeId", 6},
                    {"nodeType", 108},
                    {"options", {{{"text", ""}}, {{"text", "已阅读"}}}}}}});
    QList<std::tuple<QString, int, bool>> pressed;
    chat::PdfCard card(models::PdfInfoMessage::fromJson(frame),
                       [&](const QString& text, int i, bool f) {
                           pressed.append({text, i, f});
                       });
    ASSERT_NE(card.emptyText(), nullptr);
    EXPECT_EQ(card.emptyText()->text(), "暂无PDF内容");
    EXPECT_EQ(card.viewer(), nullptr);
    ASSERT_NE(card.actionBar(), nullptr);
    card.actionBar()->buttons()[0]->click();
    card.actionBar()->buttons()[1]->click();
    EXPECT_EQ(pressed,
              (QList<std::tuple<QString, int, bool>>{{"继续", 0, true}, {"已阅读", 1, true}}));
}

// The stand-in's demo media over loopback: the deployment's own host may use plain http.
class DemoMediaTest : public testing_support::NetworkTest {};

TEST_F(DemoMediaTest, TheDemoPdfAndGifLoadFromTheStandIn) {
    Json pdf = mediaHeader(12);
    pdf.update({{"mode", 0},
                {"info",
                 {{"text", "知情同意书"},
                  {"img", ""},
                  {"url", (server->siteUrl() + "/files/demo/consent.pdf").toStdString()},
                  {"contentId", 1},
                  {"nodeId", 6},
                  {"nodeType", 108},
                  {"options", {{{"text", "已阅读"}}}}}}});
    chat::PdfCard card(models::PdfInfoMessage::fromJson(pdf), {});
    ASSERT_TRUE(testing_support::waitUntil([&] { return card.isSettled(); }));
    EXPECT_EQ(card.document()->status(), QPdfDocument::Status::Ready);
    EXPECT_EQ(card.document()->pageCount(), 1);

    Json gif = mediaHeader(8);
    gif.update({{"url", (server->siteUrl() + "/files/demo/loop.gif").toStdString()},
                {"name", "g"},
                {"size", 0}});
    chat::GifCard looping(models::GifMessage::fromJson(gif), {});
    ASSERT_TRUE(testing_support::waitUntil([&] { return looping.isSettled(); }));
    ASSERT_NE(looping.movie(), nullptr);
    EXPECT_EQ(looping.movie()->frameCount(), 2);
    looping.step();
    EXPECT_EQ(looping.movie()->currentFrameNumber(), 1);
    looping.step();
    EXPECT_EQ(looping.movie()->currentFrameNumber(), 0);
}

}  // namespace
