// The full-page picture preview over real files: fitted at first, zoomed by the wheel within its
// bounds, and the fallback picture for a file that does not decode.
#include "client/features/subject/media/image_preview_view.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGraphicsPixmapItem>
#include <QImage>
#include <QTest>
#include <QWheelEvent>

#include "support/run_task.h"
#include "support/temp_dir_fixture.h"

namespace {

using testing_support::waitUntil;

class ImagePreviewViewTest : public testing_support::TempDirTest {};

void wheel(QWidget* target, int notches) {
    const QPointF centre(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(centre, target->mapToGlobal(centre), {}, {0, 120 * notches}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

TEST_F(ImagePreviewViewTest, APictureOpensFittedAndTheWheelZoomsWithinBounds) {
    QImage picture(1600, 1200, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(path("photo.png")));
    client::ImagePreviewView view(path("photo.png"));
    view.resize(800, 600);
    view.show();
    ASSERT_TRUE(waitUntil([&] { return view.isLoaded(); }));
    EXPECT_FALSE(view.showsFallback());
    EXPECT_EQ(view.backgroundBrush().color(), QColor(Qt::black));
    // Fitted: the whole picture in the view.
    EXPECT_NEAR(view.transform().m11(), 0.5, 0.01);

    struct Step {
        int notches;
        double zoom;
    };
    const Step steps[] = {{1, 1.25}, {2, 1.953125}, {-3, 1.0}, {-20, 0.1}, {40, 20.0}};
    for (const Step& s : steps) {
        wheel(view.viewport(), s.notches);
        EXPECT_NEAR(view.zoom(), s.zoom, 1e-6) << s.notches;
        // Scroll bars that come with the zoom narrow the fitted scale a little.
        EXPECT_NEAR(view.transform().m11() / (0.5 * s.zoom), 1.0, 0.01) << s.notches;
    }
    EXPECT_EQ(view.dragMode(), QGraphicsView::ScrollHandDrag);
}

TEST_F(ImagePreviewViewTest, AFileThatDoesNotDecodeShowsTheFallbackPicture) {
    QFile broken(path("broken.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    for (const QString& file : {path("broken.jpg"), path("missing.jpg")}) {
        client::ImagePreviewView view(file);
        view.resize(400, 300);
        ASSERT_TRUE(waitUntil([&] { return view.isLoaded(); })) << file.toStdString();
        EXPECT_TRUE(view.showsFallback()) << file.toStdString();
        auto* item = dynamic_cast<QGraphicsPixmapItem*>(view.items().value(0));
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->pixmap().isNull()) << "the fallback asset is shown";
    }
}

}  // namespace
