// The scanner back ends: frame bytes into images, the demo scanner's switches, and the SANE back
// end against the library's "test" device.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sane/sane.h>

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "plat/scanner/sane_document_scanner.h"
#include "plat/scanner/scan_frame_image.h"
#include "plat/scanner/simulated_document_scanner.h"

namespace {

using plat::ScanFrameFormat;
using Kind = ScanFrameFormat::Kind;

TEST(ScanFrameImageTest, FramesBecomeImagesOrNothing) {
    struct Case {
        const char* name;
        ScanFrameFormat format;
        QByteArray bytes;
        QSize size;  // invalid: a null image
    };
    const Case cases[] = {
        {"grey 8", {Kind::gray, 4, 3, -1, 8}, QByteArray(8, '\x40'), {3, 2}},
        {"grey 8, lines capped", {Kind::gray, 3, 3, 1, 8}, QByteArray(9, 'a'), {3, 1}},
        {"grey 8, short last line dropped", {Kind::gray, 3, 3, -1, 8}, QByteArray(7, 'a'), {3, 2}},
        {"rgb 8", {Kind::rgb, 6, 2, 2, 8}, QByteArray(12, 'a'), {2, 2}},
        {"rgb 16", {Kind::rgb, 12, 2, 1, 16}, QByteArray(12, 'a'), {2, 1}},
        {"lineart", {Kind::gray, 2, 10, -1, 1}, QByteArray("\x80\x00\xff\xc0", 4), {10, 2}},
        {"line too short for its pixels", {Kind::rgb, 5, 2, -1, 8}, QByteArray(10, 'a'), {}},
        {"no whole line", {Kind::gray, 8, 8, -1, 8}, QByteArray(7, 'a'), {}},
        {"depth 4", {Kind::gray, 4, 4, -1, 4}, QByteArray(8, 'a'), {}},
        {"colour lineart", {Kind::rgb, 4, 4, -1, 1}, QByteArray(8, 'a'), {}},
        {"three-pass frame", {Kind::other, 4, 4, -1, 8}, QByteArray(8, 'a'), {}},
        {"no pixels", {Kind::gray, 4, 0, -1, 8}, QByteArray(8, 'a'), {}},
    };
    for (const Case& c : cases) {
        const QImage image = plat::scanFrameToImage(c.format, c.bytes);
        EXPECT_EQ(image.isNull(), !c.size.isValid()) << c.name;
        if (c.size.isValid()) {
            EXPECT_EQ(image.size(), c.size) << c.name;
        }
    }
    // A set bit is black; the second line's first two pixels are set.
    const QImage lineart =
        plat::scanFrameToImage({Kind::gray, 2, 10, -1, 1}, QByteArray("\x80\x00\x40\x00", 4));
    EXPECT_EQ(qGray(lineart.pixel(0, 0)), 0);
    EXPECT_EQ(qGray(lineart.pixel(1, 0)), 255);
    EXPECT_EQ(qGray(lineart.pixel(1, 1)), 0);
    // 16-bit samples keep their high byte.
    quint16 sample = 0xAB12;
    const QImage deep = plat::scanFrameToImage(
        {Kind::gray, 2, 1, 1, 16}, QByteArray(reinterpret_cast<const char*>(&sample), 2));
    EXPECT_EQ(qGray(deep.pixel(0, 0)), 0xAB);
}

TEST(SimulatedDocumentScannerTest, AnswersAsItsSwitchesSay) {
    plat::SimulatedDocumentScanner scanner;
    QSignalSpy devices(&scanner, &framework::DocumentScanner::devicesChanged);
    QSignalSpy listFailed(&scanner, &framework::DocumentScanner::devicesFailed);
    QSignalSpy images(&scanner, &framework::DocumentScanner::imageReady);
    QSignalSpy scanFailed(&scanner, &framework::DocumentScanner::scanFailed);

    scanner.requestDevices();
    EXPECT_TRUE(devices.isEmpty());  // answered after the call returned
    ASSERT_TRUE(devices.wait());
    const auto list = devices.takeFirst().first().value<QList<framework::ScannerDevice>>();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.first().name, QStringLiteral("演示扫描仪"));

    auto behaviour = scanner.behaviour();
    behaviour.scanDelayMs = 1;
    behaviour.pageSize = {248, 351};
    scanner.setBehaviour(behaviour);
    scanner.scan(QStringLiteral("演示扫描仪"));
    ASSERT_TRUE(images.wait());
    EXPECT_EQ(images.takeFirst().first().value<QImage>().size(), QSize(248, 351));

    behaviour.nullImage = true;
    scanner.setBehaviour(behaviour);
    scanner.scan(QString());
    ASSERT_TRUE(images.wait());
    EXPECT_TRUE(images.takeFirst().first().value<QImage>().isNull());

    behaviour.nullImage = false;
    behaviour.scanError = QStringLiteral("卡纸");
    scanner.setBehaviour(behaviour);
    scanner.scan(QString());
    ASSERT_TRUE(scanFailed.wait());
    EXPECT_EQ(scanFailed.takeFirst().first().toString(), QStringLiteral("卡纸"));

    behaviour.scanError.reset();
    behaviour.silent = true;
    scanner.setBehaviour(behaviour);
    scanner.scan(QString());
    QTest::qWait(20);
    EXPECT_TRUE(images.isEmpty());
    EXPECT_FALSE(scanner.isScanning());

    behaviour.listError = QStringLiteral("无权限");
    scanner.setBehaviour(behaviour);
    scanner.requestDevices();
    ASSERT_TRUE(listFailed.wait());
    EXPECT_EQ(scanner.scanCount(), 4);

    // A cancelled scan answers with a failure instead of its image.
    behaviour = {};
    behaviour.scanDelayMs = 10'000;
    scanner.setBehaviour(behaviour);
    scanner.scan(QStringLiteral("演示扫描仪"));
    scanner.cancel();
    ASSERT_TRUE(scanFailed.wait());
    EXPECT_TRUE(images.isEmpty());
}

// The library's test back end leaks a 64 KB buffer, and the library unloads it on exit, so the leak
// checker would see a stack in no module. Kept loaded, it names the back end (its suppression).
void keepTestBackEndLoaded() {
    Dl_info library{};
    if (!dladdr(reinterpret_cast<void*>(&sane_init), &library) || !library.dli_fname) return;
    const QString backEnd = QFileInfo(QString::fromLocal8Bit(library.dli_fname)).absolutePath() +
                            QStringLiteral("/sane/libsane-test.so.1");
    dlopen(backEnd.toLocal8Bit().constData(), RTLD_NOW | RTLD_NODELETE);
}

TEST(SaneDocumentScannerTest, ListsAndScansTheLibrarysTestDevice) {
    keepTestBackEndLoaded();
    // The library reads its configuration folder once per process: one folder for every run.
    static QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    QFile dll(config.filePath(QStringLiteral("dll.conf")));
    ASSERT_TRUE(dll.open(QIODevice::WriteOnly));
    dll.write("test\n");
    dll.close();
    // Only the test back end is loaded, from this folder, before the library starts.
    qputenv("SANE_CONFIG_DIR", config.path().toLocal8Bit());

    plat::SaneDocumentScanner scanner;
    QSignalSpy devices(&scanner, &framework::DocumentScanner::devicesChanged);
    QSignalSpy listFailed(&scanner, &framework::DocumentScanner::devicesFailed);
    scanner.requestDevices();
    ASSERT_TRUE(devices.wait(30'000)) << listFailed.size();
    const auto list = devices.takeFirst().first().value<QList<framework::ScannerDevice>>();
    ASSERT_FALSE(list.isEmpty());
    EXPECT_TRUE(list.first().name.startsWith(QStringLiteral("test:")));

    QSignalSpy images(&scanner, &framework::DocumentScanner::imageReady);
    QSignalSpy failed(&scanner, &framework::DocumentScanner::scanFailed);
    scanner.scan(list.first().name);
    // A second scan while the first runs is refused.
    scanner.scan(list.first().name);
    ASSERT_TRUE(failed.wait(30'000));
    EXPECT_EQ(failed.takeFirst().first().toString(), QStringLiteral("扫描仪忙"));
    if (images.isEmpty()) {
        ASSERT_TRUE(images.wait(60'000)) << failed.size();
    }
    const QImage page = images.takeFirst().first().value<QImage>();
    EXPECT_FALSE(page.isNull());
    EXPECT_GT(page.width(), 0);

    // An unknown device fails with the library's reason.
    scanner.scan(QStringLiteral("test:no-such-device"));
    ASSERT_TRUE(failed.wait(30'000));
    EXPECT_FALSE(failed.takeFirst().first().toString().isEmpty());
    qunsetenv("SANE_CONFIG_DIR");
}

}  // namespace
