#include "framework/platform/kit_icon.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "framework/utils/asset_path.h"
#include "framework/widgets/screen_furniture.h"
#include "support/print_to.h"

namespace {

// Pixels that are not fully transparent, and how many of the solid ones stray from `color`.
struct Coverage {
    int drawn = 0;
    int offColour = 0;
};

Coverage coverage(const QImage& image, const QColor& color) {
    Coverage c;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() == 0) continue;
            ++c.drawn;
            const bool off = std::abs(pixel.red() - color.red()) > 2 ||
                             std::abs(pixel.green() - color.green()) > 2 ||
                             std::abs(pixel.blue() - color.blue()) > 2;
            if (pixel.alpha() >= 128 && off) {
                ++c.offColour;
            }
        }
    }
    return c;
}

TEST(KitIconTest, TheDashboardFiguresIconsDrawInTheColourAsked) {
    const QColor teal(0x14, 0xB8, 0xA6);
    for (const char* name : {"category", "group_work", "people", "assignment", "summarize", "work",
                             "analytics", "assistant"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(framework::isKitIconName(QString::fromLatin1(name)));
        const QImage image =
            framework::kitIconPixmap(QString::fromLatin1(name), teal, 20).toImage();
        const Coverage c = coverage(image, teal);
        EXPECT_GE(c.drawn, 40) << "the icon draws next to nothing";
        EXPECT_LT(c.drawn, 20 * 20 * 3 / 4) << "the icon fills its box";
        EXPECT_EQ(c.offColour, 0);
    }
    EXPECT_EQ(
        coverage(framework::kitIconPixmap(QStringLiteral("no_such_icon"), teal, 20).toImage(), teal)
            .drawn,
        0);
}

// The shell's tiles and the chat bars name their icons as the design names them (with a style
// suffix or not); each draws, wherever the application was started from.
TEST(KitIconTest, TheShellAndChatBarIconsDrawFromAnyWorkingFolder) {
    const QString started = QDir::currentPath();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    const QColor slate(0x33, 0x41, 0x56);
    for (const char* name : {"insert_chart_outlined",
                             "category_outlined",
                             "people_outline",
                             "data_exploration_outlined",
                             "science_outlined",
                             "watch_outlined",
                             "lock_open_outlined",
                             "near_me_outlined",
                             "attach_file_sharp",
                             "dynamic_form_outlined",
                             "assignment_turned_in_outlined",
                             "calendar_month_outlined",
                             "home_repair_service_outlined",
                             "history",
                             "add",
                             "bug_report",
                             "delete",
                             "folder",
                             "folder_open",
                             "folder_special",
                             "add_comment",
                             "tune",
                             "settings",
                             "qr_code_scanner",
                             "document_scanner",
                             "clock",
                             "image_search",
                             "auto_awesome"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(framework::isKitIconName(QString::fromLatin1(name)));
        const Coverage c = coverage(
            framework::kitIconPixmap(QString::fromLatin1(name), slate, 24, 2.0).toImage(), slate);
        EXPECT_GE(c.drawn, 80) << "the icon draws next to nothing";
        EXPECT_EQ(c.offColour, 0);
    }
    EXPECT_FALSE(framework::isKitIconName(QStringLiteral("no_such_icon_outlined")));
    QDir::setCurrent(started);
}

// Lists ask for the same icon on every row: it is drawn once, and another colour or size is
// another picture.
TEST(KitIconTest, TheSameIconAskedAgainIsTheSamePicture) {
    const QColor teal(0x14, 0xB8, 0xA6);
    const QPixmap first = framework::kitIconPixmap(QStringLiteral("people"), teal, 20);
    EXPECT_EQ(framework::kitIconPixmap(QStringLiteral("people"), teal, 20).cacheKey(),
              first.cacheKey());
    const QPixmap red = framework::kitIconPixmap(QStringLiteral("people"), Qt::red, 20);
    EXPECT_NE(red.cacheKey(), first.cacheKey());
    EXPECT_EQ(coverage(red.toImage(), Qt::red).offColour, 0);
    EXPECT_EQ(framework::kitIconPixmap(QStringLiteral("people"), teal, 24).width(), 24);
}

TEST(KitIconTest, TheSolutionIconsDrawInTheColourAsked) {
    const QColor blue(0x3D, 0x6D, 0xF5);
    for (const char* name : {"hospital", "school", "fitness_center", "extension", "cloud_off",
                             "filter_off", "send", "rule_folder", "do_not_disturb", "key",
                             "schedule", "block", "inbox", "verified_user", "gpp_bad"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(framework::isKitIconName(QString::fromLatin1(name)));
        const Coverage c =
            coverage(framework::kitIconPixmap(QString::fromLatin1(name), blue, 20).toImage(), blue);
        EXPECT_GE(c.drawn, 40) << "the icon draws next to nothing";
        EXPECT_LT(c.drawn, 20 * 20 * 3 / 4) << "the icon fills its box";
        EXPECT_EQ(c.offColour, 0);
    }
}

TEST(KitIconTest, TheComposerIconsDrawInTheColourAsked) {
    const QColor white(Qt::white);
    for (const char* name :
         {"voice", "arrow_upward", "add", "keyboard", "mic", "mic_none", "delete",
          "keyboard_double_arrow_up", "radio_button_checked", "warning_rounded", "keyboard_hide"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(framework::isKitIconName(QString::fromLatin1(name)));
        const Coverage c = coverage(
            framework::kitIconPixmap(QString::fromLatin1(name), white, 18).toImage(), white);
        EXPECT_GE(c.drawn, 20) << "the icon draws next to nothing";
        EXPECT_LT(c.drawn, 18 * 18 * 3 / 4) << "the icon fills its box";
        EXPECT_EQ(c.offColour, 0);
    }
}

TEST(KitIconTest, TheResultCardIconsDrawInTheColourAsked) {
    const QColor blue(0x43, 0x8A, 0xFF);
    for (const char* name :
         {"radio_button_unchecked", "person", "record_voice_over", "history_edu",
          "medical_services", "medication", "favorite_border", "self_improvement", "star_border",
          "map", "touch_app", "event", "timer", "speed", "hourglass_empty", "arrow_forward"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(framework::isKitIconName(QString::fromLatin1(name)));
        const Coverage c =
            coverage(framework::kitIconPixmap(QString::fromLatin1(name), blue, 20).toImage(), blue);
        EXPECT_GE(c.drawn, 40) << "the icon draws next to nothing";
        EXPECT_LT(c.drawn, 20 * 20 * 3 / 4) << "the icon fills its box";
        EXPECT_EQ(c.offColour, 0);
    }
    // The filled check circle carries a white tick inside the colour.
    const QImage filled =
        framework::kitIconPixmap(QStringLiteral("check_circle_filled"), blue, 24).toImage();
    EXPECT_EQ(filled.pixelColor(6, 12), blue);
    EXPECT_GT(filled.pixelColor(11, 15).red(), 200);
}

// The scenario screens' headers, lists and picture cards name these glyphs; each is a shape of
// its own, so no two of them draw the same picture (the outlined article is the article).
TEST(KitIconTest, TheScenarioComponentIconsAreDistinctShapesInTheColourAsked) {
    const QColor teal(0x00, 0x96, 0x88);
    const char* names[] = {
        "dashboard_outlined", "article_outlined",  "list",   "format_list_bulleted", "sell",
        "trending_up",        "image_search",      "upload", "upload_file",          "broken_image",
        "view_stream",        "expand_circle_down"};
    QList<QImage> drawn;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(framework::isKitIconName(QString::fromLatin1(name)));
        const QImage image =
            framework::kitIconPixmap(QString::fromLatin1(name), teal, 24).toImage();
        const Coverage c = coverage(image, teal);
        EXPECT_GE(c.drawn, 40) << "the icon draws next to nothing";
        EXPECT_LT(c.drawn, 24 * 24 * 3 / 4) << "the icon fills its box";
        EXPECT_EQ(c.offColour, 0);
        for (qsizetype i = 0; i < drawn.size(); ++i) {
            EXPECT_NE(image, drawn[i]) << "draws the same picture as " << names[i];
        }
        drawn.append(image);
    }
    EXPECT_EQ(framework::kitIconPixmap(QStringLiteral("article_outlined"), teal, 24).toImage(),
              framework::kitIconPixmap(QStringLiteral("article"), teal, 24).toImage());
}

TEST(KitIconTest, TheAppIconAndTheLogoAreBuiltInPictures) {
    for (const QString& asset :
         {framework::AppIconWidget::appIcon, QStringLiteral("assets/images/logo3.svg")}) {
        SCOPED_TRACE(asset.toStdString());
        const QString path = framework::resolveAssetPath(asset);
        EXPECT_TRUE(path.startsWith(QStringLiteral(":/"))) << "not inside the binary";
        QSvgRenderer renderer(path);
        EXPECT_TRUE(renderer.isValid());
    }

    // Drawn by the widget the login card and the welcome page use.
    QWidget window;
    window.resize(1280, 800);
    auto* layout = new QVBoxLayout(&window);
    auto* icon = new framework::AppIconWidget(framework::AppIconWidget::appIcon, &window);
    icon->setFixedSize(48, 48);
    layout->addWidget(icon);
    window.show();
    QImage image(icon->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    icon->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    int brand = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() == 255 && pixel.blue() > 200 && pixel.red() < 140) ++brand;
        }
    }
    EXPECT_GE(brand, 48 * 48 / 3) << "the icon's blue tile is missing";
}

}  // namespace
