// The video card's footer and area, the refused addresses that keep the loading animation, and
// the controls' time format, seek arithmetic and speed menu.
#include "chat/widgets/card/video_card.h"

#include <gtest/gtest.h>

#include <QMediaPlayer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "chat/widgets/card/card_registry.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/sub_widgets/custom_video_controls.h"
#include "support/pointer_move.h"
#include "support/print_to.h"

namespace {

using chat::CustomVideoControls;
using framework::Json;

Json videoFrame(Json info) {
    info.update(
        {{"text", "放松视频"}, {"img", ""}, {"contentId", 1}, {"nodeId", 4}, {"nodeType", 107}});
    return {{"author", {{"id", -1}}}, {"id", "v"},   {"type", 3}, {"mode", 0}, {"nodeId", 4},
            {"returnable", false},    {"info", info}};
}

TEST(VideoCardTest, OffersOneActionPerOptionByDisplayText) {
    QList<std::tuple<QString, int, bool>> pressed;
    chat::CardBuildContext context;
    context.payload =
        videoFrame({{"url", "https://127.0.0.1:9/a.webm"},
                    {"options", {{{"text", ""}}, {{"text", ""}, {"subtext", "看完了"}}}}});
    context.message = models::MessageBody::fromJson(context.payload);
    context.callbacks.pressed = [&](const QString& text, int index, bool flag) {
        pressed.append({text, index, flag});
    };
    const chat::CardRenderResult result = chat::CardRegistry::instance().build(3, context);
    std::unique_ptr<QWidget> owned(result.card);
    auto* card = qobject_cast<chat::VideoCard*>(result.card);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(result.presentation, chat::CardPresentationSpec::compact());
    ASSERT_NE(card->actionBar(), nullptr);
    QStringList labels;
    for (auto* button : card->actionBar()->buttons()) labels << button->spec().label;
    EXPECT_EQ(labels, QStringList({"继续", "看完了"}));
    card->actionBar()->buttons()[1]->click();
    EXPECT_EQ(pressed, (QList<std::tuple<QString, int, bool>>{{"看完了", 1, true}}));

    // The node's flags default to playing at once, looping and showing the controls.
    EXPECT_EQ(card->video()->player()->loops(), QMediaPlayer::Infinite);
    EXPECT_NE(card->video()->controls(), nullptr);
    // Enclosing layouts ask the card for its height: the picture keeps 16:9 above the footer.
    EXPECT_GT(card->heightForWidth(800), 450);
    card->resize(800, card->heightForWidth(800));
    card->show();
    EXPECT_EQ(card->video()->height(), 450);
}

TEST(VideoCardTest, WithoutOptionsNoFooterAndRefusedAddressesKeepLoading) {
    for (const char* url : {"file:///etc/passwd", "/home/u/a.webm", "ftp://h/a.webm", ""}) {
        SCOPED_TRACE(url);
        chat::VideoCard card(
            models::VideoInfoMessage::fromJson(videoFrame({{"url", url},
                                                           {"options", Json::array()},
                                                           {"showControls", false},
                                                           {"looping", false}})),
            {});
        EXPECT_EQ(card.actionBar(), nullptr);
        EXPECT_TRUE(card.video()->player()->source().isEmpty());
        EXPECT_FALSE(card.video()->isReady());
        EXPECT_EQ(card.video()->controls(), nullptr);
        EXPECT_EQ(card.video()->player()->loops(), 1);
    }
}

TEST(VideoCardTest, FullScreenMovesThePictureIntoItsOwnWindowAndBack) {
    chat::VideoView view(QString(), {});
    view.resize(640, 360);
    view.show();
    QWidget* picture = view.controls()->parentWidget();
    view.controls()->fullScreenButton()->click();
    ASSERT_TRUE(view.isFullScreen());
    EXPECT_TRUE(picture->isVisible());
    EXPECT_NE(picture->window(), view.window());
    EXPECT_EQ(picture->window()->geometry(), view.screen()->geometry());
    view.controls()->fullScreenButton()->click();
    EXPECT_FALSE(view.isFullScreen());
    EXPECT_EQ(picture->window(), view.window());
}

TEST(CustomVideoControlsTest, FormatsPositionsAndSeeksTwoMillisecondsPerPixel) {
    const struct {
        qint64 ms;
        const char* text;
    } times[] = {{0, "00:00"}, {65'000, "01:05"}, {307'999, "05:07"}, {3'725'000, "01:02:05"}};
    for (const auto& t : times) EXPECT_EQ(CustomVideoControls::formatPosition(t.ms), t.text);

    EXPECT_DOUBLE_EQ(CustomVideoControls::draggedTarget(10'000, 100, 60'000), 10'200);
    EXPECT_DOUBLE_EQ(CustomVideoControls::draggedTarget(100, -400, 60'000), 0);
    EXPECT_DOUBLE_EQ(CustomVideoControls::draggedTarget(59'900, 400, 60'000), 60'000);
    EXPECT_DOUBLE_EQ(CustomVideoControls::draggedTarget(0, 50, -1), 0);  // no duration known
}

TEST(CustomVideoControlsTest, TheSpeedMenuSetsThePlayersRate) {
    QMediaPlayer player;
    CustomVideoControls controls(&player);
    EXPECT_EQ(controls.speedChip()->text(), "1.0x");
    QStringList labels;
    for (auto* chip : controls.speedChoices()) labels << chip->text();
    EXPECT_EQ(labels, QStringList({"0.5x", "0.75x", "1.0x", "1.25x", "1.5x", "2.0x"}));

    controls.speedChip()->click();
    EXPECT_TRUE(controls.speedMenuShown());
    controls.speedChoices()[3]->click();
    EXPECT_FALSE(controls.speedMenuShown());
    EXPECT_EQ(controls.speedChip()->text(), "1.25x");
    EXPECT_DOUBLE_EQ(player.playbackRate(), 1.25);
    EXPECT_DOUBLE_EQ(controls.barOpacity(), 1);
}

TEST(CustomVideoControlsTest, TheBarHidesAfterAWhileAndAPointerMoveBringsItBack) {
    QMediaPlayer player;
    CustomVideoControls controls(&player);
    controls.resize(640, 360);
    controls.show();
    controls.showBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controls.barOpacity() == 0; },
                                CustomVideoControls::kHideDelayMs * 3));
    testing_support::movePointerTo(&controls, QPoint(300, 100));
    EXPECT_DOUBLE_EQ(controls.barOpacity(), 1);
}

}  // namespace
