#include "framework/widgets/image_utils.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTimer>

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/widgets/input_type.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "support/toast_recorder.h"

namespace {

using testing_support::ToastRecorder;

TEST(InputTypeTest, ChecksTheTextByKindAndToastsFailures) {
    struct Case {
        const char* text;
        int kind;
        const char* toast;  // nullptr: passes
    };
    const Case cases[] = {
        {"", 1, "请输入内容"},
        {"", 6, "请输入内容"},
        {"abc", 1, nullptr},
        {"abc", 9, nullptr},
        {"1e3", 2, nullptr},
        {"abc", 2, "请输入数字"},
        {"abc", 3, nullptr},
        {"ab1", 3, "请输入英文"},
        {"中文", 4, nullptr},
        {"a@b.cn", 5, nullptr},
        {"a@b", 5, "请输入正确的邮箱"},
        {"13800000000", 6, nullptr},
        {"12800000000", 6, "请输入正确的手机号"},
        {"abcd1234", 7, nullptr},
        {"abcdefgh", 7, "请输入正确的密码"},
        {"ab12", 8, nullptr},
        {"ab 12", 8, "请输入英文/数字"},
    };
    for (const Case& c : cases) {
        ToastRecorder recorder;
        EXPECT_EQ(framework::InputType::validate(QString::fromUtf8(c.text), c.kind), !c.toast)
            << c.text << " " << c.kind;
        EXPECT_EQ(recorder.toasts,
                  c.toast ? QStringList{QString::fromUtf8(c.toast)} : QStringList{});
    }
}

TEST(InputTypeTest, MediaTypesFollowTheEndingInAnyCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"PHOTO.JPEG", "image/jpeg"},
        {"a/b.jpg", "image/jpeg"},
        {"clip.MOV", "video/quicktime"},
        {"scan.Tif", "image/tiff"},
        {"icon.ico", "image/vnd.microsoft.icon"},
        {"song.mp3", "audio/mp3"},
        {"noextension", "unknown"},
        {"", "unknown"},
        {"archive.zip", "unknown"},
    };
    for (const auto& [path, type] : cases)
        EXPECT_EQ(framework::InputType::toMediaType(QString::fromUtf8(path)), QLatin1String(type))
            << path;
}

class ImageUtilsTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        framework::Clock::setFixed(QDateTime(QDate(2024, 5, 1), QTime(9, 30)));
        QDir(documents()).removeRecursively();
        QFile picture(path("photo.jpg"));
        ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
        picture.write("jpeg bytes");
    }
    void TearDown() override { framework::Clock::setFixed(std::nullopt); }
    static QString documents() {
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    // Answers the next file dialog: picks `file`, or cancels when it is empty.
    static void answerFileDialog(const QString& file) {
        QTimer::singleShot(0, [file] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                    if (file.isEmpty()) return d->reject();
                    d->selectFile(file);
                    return static_cast<QDialog*>(d)->accept();
                }
            }
        });
    }
};

TEST_F(ImageUtilsTest, PickAnswersThePickedFileOrToastsWhenNothingIsPicked) {
    ToastRecorder recorder;
    answerFileDialog(path("photo.jpg"));
    EXPECT_EQ(testing_support::runTask(framework::pickImage(framework::ImageSource::gallery)),
              path("photo.jpg"));
    EXPECT_TRUE(recorder.toasts.isEmpty());
    answerFileDialog({});
    EXPECT_EQ(testing_support::runTask(framework::pickImage(framework::ImageSource::camera)),
              QString());
    EXPECT_EQ(recorder.toasts, QStringList{"未选择图片"});
}

TEST_F(ImageUtilsTest, SavedCopiesOfTheSameMinuteKeepEachOther) {
    const QString first = framework::saveImageToGallery(path("photo.jpg"));
    const QString second = framework::saveImageToGallery(path("photo.jpg"));
    EXPECT_EQ(first, QDir(documents()).filePath("202405010930.jpg"));
    EXPECT_EQ(second, QDir(documents()).filePath("202405010930_1.jpg"));
    QFile copy(first);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("jpeg bytes"));
    EXPECT_THROW(framework::saveImageToGallery(path("missing.jpg")), framework::IoError);
}

TEST_F(ImageUtilsTest, ACopyKeepsAPlainExtensionAndGoesToTheFolderAsked) {
    QFile png(path("scan.PNG"));
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    png.write("png bytes");
    png.close();
    QFile odd(path("scan.p-g"));
    ASSERT_TRUE(odd.open(QIODevice::WriteOnly));
    odd.write("odd bytes");
    odd.close();
    const QString subjectFolder = QDir(documents()).filePath(QStringLiteral("subjects/6"));
    struct Case {
        QString source;
        QString folder;
        QString expected;
    };
    const Case cases[] = {
        {path("scan.PNG"), subjectFolder, QDir(subjectFolder).filePath("202405010930.png")},
        {path("scan.p-g"), subjectFolder, QDir(subjectFolder).filePath("202405010930.jpg")},
        {path("scan.PNG"), QString(), QDir(documents()).filePath("202405010930.png")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(framework::saveImageToGallery(c.source, c.folder), c.expected)
            << c.source.toStdString();
    }
    QFile copy(QDir(subjectFolder).filePath("202405010930.png"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("png bytes"));
}

TEST_F(ImageUtilsTest, APanelPictureIsDecodedAtMostItsWidthWide) {
    QImage wide(1200, 800, QImage::Format_RGB32);
    wide.fill(Qt::red);
    ASSERT_TRUE(wide.save(path("wide.png")));
    QImage small(200, 100, QImage::Format_RGB32);
    small.fill(Qt::blue);
    ASSERT_TRUE(small.save(path("small.png")));
    struct Case {
        const char* file;
        int width;
        QSize expected;
    };
    const Case cases[] = {{"wide.png", 360, {360, 240}},
                          {"small.png", 360, {200, 100}},
                          {"wide.png", 0, {1200, 800}}};
    for (const Case& c : cases) {
        EXPECT_EQ(framework::decodeScaledPicture(path(c.file), c.width).size(), c.expected)
            << c.file << " " << c.width;
    }
    EXPECT_TRUE(framework::decodeScaledPicture(path("photo.jpg"), 360).isNull())
        << "bytes that are no picture";
    EXPECT_TRUE(framework::decodeScaledPicture(path("missing.png"), 360).isNull());
}

}  // namespace
