#include <gtest/gtest.h>

#include <QBuffer>
#include <QHBoxLayout>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QImage>
#include <QLabel>
#include <QTest>

#include "framework/config/config.h"
#include "framework/data/network/network_image_cache.h"
#include "framework/utils/text_to_color.h"
#include "framework/widgets/common_image_view.h"
#include "framework/widgets/preview.h"
#include "framework/widgets/small_display_widgets.h"
#include "framework/widgets/text_avatar.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"

namespace {

using framework::BoxFit;
using framework::CommonImageView;
using Source = framework::CommonImageView::Source;

QByteArray pngBytes(QSize size, QColor color) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

const QByteArray kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)"
                        R"(<rect width="20" height="10" fill="#438AFF"/></svg>)";

// Pictures on a loopback server, one of them above the size cap.
class ImageViewTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        // The test server stands for the deployment's own media host.
        framework::Config::plainHttpImageHosts = {QStringLiteral("127.0.0.1")};
        server.route("/a.png", [] {
            return QHttpServerResponse("image/png", pngBytes({8, 4}, Qt::red));
        });
        server.route("/b.svg", [] { return QHttpServerResponse("image/svg+xml", kSvg); });
        server.route("/big.png", [] {
            return QHttpServerResponse("image/png",
                                       QByteArray(framework::NetworkImageCache::maxBytes + 1, 'x'));
        });
        server.route("/broken.png",
                     [] { return QHttpServerResponse("image/png", QByteArray("no")); });
        port = server.listen(QHostAddress::LocalHost);
        ASSERT_GT(port, 0);
    }
    void TearDown() override {
        framework::Config::plainHttpImageHosts.clear();
        TempDirTest::TearDown();
    }
    QString url(const char* path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(QLatin1String(path));
    }
    static void waitLoaded(CommonImageView& view) {
        ASSERT_TRUE(testing_support::waitUntil([&] { return !view.isLoading(); }));
    }

    QHttpServer server;
    quint16 port = 0;
};

TEST_F(ImageViewTest, ChoosesSvgAddressOverFileAndFileOverBitmapAddress) {
    const QString file = path("local.png");
    ASSERT_TRUE(QImage::fromData(pngBytes({6, 6}, Qt::green)).save(file));
    struct Case {
        std::optional<QString> url, asset, file;
        Source source;
    };
    const Case cases[] = {
        {url("/b.svg"), std::nullopt, file, Source::networkSvg},
        {url("/a.png"), std::nullopt, file, Source::file},
        {url("/a.png"), std::nullopt, QString(), Source::network},
        {std::nullopt, std::nullopt, std::nullopt, Source::empty},
        {QString(), QString(), std::nullopt, Source::empty},
        {std::nullopt, CommonImageView::fallbackAsset, std::nullopt, Source::asset},
        {std::nullopt, QStringLiteral("assets/x.svg"), std::nullopt, Source::assetSvg},
    };
    for (const Case& c : cases) {
        CommonImageView view(c.url, c.asset, c.file, 48, 48, 24, BoxFit::cover);
        EXPECT_EQ(view.source(), c.source) << c.url.value_or("-").toStdString();
        waitLoaded(view);
    }
    CommonImageView fromFile(std::nullopt, std::nullopt, file, std::nullopt, std::nullopt, 0,
                             BoxFit::fill);
    EXPECT_EQ(fromFile.sizeHint(), QSize(6, 6));
    CommonImageView nothing(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0,
                            BoxFit::fill);
    EXPECT_FALSE(nothing.hasPicture());
    CommonImageView asset(std::nullopt, CommonImageView::fallbackAsset, std::nullopt, 30, 30, 0,
                          BoxFit::fill);
    EXPECT_TRUE(asset.hasPicture());
}

TEST_F(ImageViewTest, NetworkPicturesLoadAndFailuresShowTheFallbackInTheirSize) {
    struct Case {
        QString url;
        bool fallback;
    };
    const Case cases[] = {{url("/a.png"), false},
                          {url("/missing.png"), true},
                          {url("/broken.png"), true},
                          {url("/big.png"), true},
                          {QStringLiteral("file:///etc/passwd.png"), true},
                          {QStringLiteral("ftp://127.0.0.1/a.png"), true}};
    for (const Case& c : cases) {
        CommonImageView view(c.url, std::nullopt, std::nullopt, 48, 48, 24, BoxFit::cover);
        // A refused address fails at once, without a request.
        EXPECT_EQ(view.isLoading(), c.url.startsWith(QLatin1String("http")));
        waitLoaded(view);
        SCOPED_TRACE(c.url.toStdString());
        EXPECT_EQ(view.showsFallback(), c.fallback);
        EXPECT_TRUE(view.hasPicture());
        EXPECT_EQ(view.size(), QSize(48, 48));
    }
    CommonImageView natural(url("/a.png"), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                            0, BoxFit::none);
    waitLoaded(natural);
    EXPECT_EQ(natural.sizeHint(), QSize(8, 4));
}

TEST_F(ImageViewTest, NetworkSvgIsDrawnOnAFramedBackgroundWhenRounded) {
    CommonImageView rounded(url("/b.svg"), std::nullopt, std::nullopt, 40, 40, 8, BoxFit::contain);
    EXPECT_TRUE(rounded.hasFrame());
    waitLoaded(rounded);
    ASSERT_TRUE(rounded.hasPicture());
    const QImage picture = rounded.grab().toImage();
    // The brand-coloured rectangle fills the middle; the frame's grey lies above and below it.
    EXPECT_EQ(picture.pixelColor(20, 20), QColor(0x438AFF));
    EXPECT_EQ(picture.pixelColor(20, 4), QColor(0xF5F5F5));
    CommonImageView square(url("/b.svg"), std::nullopt, std::nullopt, 40, 40, 0, BoxFit::contain);
    EXPECT_FALSE(square.hasFrame());
    waitLoaded(square);
}

// Pictures named by outside text: the same server, reached only when loopback is let through.
TEST_F(ImageViewTest, GuardedPicturesPassTheFetchPolicyBeforeConnectingAndAfterRedirects) {
    int requests = 0;
    server.route("/counted.png", [&requests] {
        ++requests;
        return QHttpServerResponse("image/png", pngBytes({8, 4}, Qt::red));
    });
    server.route("/away", [] {
        QHttpServerResponse moved(QHttpServerResponder::StatusCode::Found);
        moved.setHeader("Location", "http://10.0.0.1/x.png");
        return moved;
    });
    auto fetch = [](const QString& address) {
        return testing_support::runTask(
            framework::NetworkImageCache::instance().fetchGuarded(address));
    };
    using Image = framework::NetworkImageCache::GuardedImage;
    const auto refused = [](const Image& image) { return image.refused && !image.bytes; };

    qunsetenv("WORKSTATION_WEB_FETCH_ALLOW_LOOPBACK");
    EXPECT_TRUE(refused(fetch(url("/counted.png"))));
    EXPECT_TRUE(refused(fetch(QStringLiteral("http://localhost:%1/counted.png").arg(port))));
    EXPECT_TRUE(refused(fetch("http://10.0.0.1/x.png")));
    EXPECT_TRUE(refused(fetch("http://[::ffff:192.168.0.1]/x.png")));
    EXPECT_TRUE(refused(fetch("file:///etc/passwd")));
    EXPECT_EQ(requests, 0);

    qputenv("WORKSTATION_WEB_FETCH_ALLOW_LOOPBACK", "true");
    const Image allowed = fetch(url("/counted.png"));
    ASSERT_TRUE(allowed.bytes.has_value());
    EXPECT_FALSE(QImage::fromData(*allowed.bytes).isNull());
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(refused(fetch(url("/away"))));
    const Image big = fetch(url("/big.png"));
    EXPECT_FALSE(big.bytes.has_value());
    EXPECT_TRUE(big.refused);
    const Image missing = fetch(url("/none.png"));
    EXPECT_FALSE(missing.bytes.has_value());
    EXPECT_FALSE(missing.refused);
    qunsetenv("WORKSTATION_WEB_FETCH_ALLOW_LOOPBACK");
}

TEST(NetworkImageCacheTest, PlainHttpOnlyFromTheDeploymentsHosts) {
    const QString savedBase = framework::Config::baseUrl;
    const QStringList savedHosts = framework::Config::plainHttpImageHosts;
    framework::Config::baseUrl = QStringLiteral("http://api.example.test:8080/v1");
    framework::Config::plainHttpImageHosts = {QStringLiteral("media.example.test")};
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://anywhere.example.org/a.png", true},
        {"http://api.example.test:9000/a.png", true},
        {"http://MEDIA.example.test/a.png", true},
        {"http://other.example.org/a.png", false},
        {"file:///etc/passwd", false},
        {"ftp://api.example.test/a.png", false},
        {"/dev/zero", false},
        {"data:image/png;base64,AAAA", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(framework::NetworkImageCache::isAllowedUrl(QString::fromLatin1(c.url)), c.allowed)
            << c.url;
    framework::Config::baseUrl = savedBase;
    framework::Config::plainHttpImageHosts = savedHosts;
}

TEST(NetworkImageCacheTest, TheCacheIsOwnedByTheApplication) {
    framework::NetworkImageCache& cache = framework::NetworkImageCache::instance();
    EXPECT_EQ(cache.parent(), QCoreApplication::instance());
    EXPECT_EQ(&framework::NetworkImageCache::instance(), &cache);
}

TEST(TextToColorTest, DerivesAStableColourFromTheText) {
    EXPECT_EQ(framework::TextToColor::toIntColor("abc"), 0xFF903647u);
    EXPECT_EQ(framework::TextToColor::toIntColor(QStringLiteral("张三")), 0xFF602439u);
    // Six code units shift by 2.
    EXPECT_EQ(framework::TextToColor::toIntColor("abcdef"), 0xFF909235u);
    EXPECT_EQ(framework::TextToColor::toColor("abc"), QColor::fromRgba(0xFF903647));
    EXPECT_EQ(framework::TextToColor::toIntColor("abc"), framework::TextToColor::toIntColor("abc"));
}

TEST(TextAvatarTest, ShowsTheGivenNameOrTheFirstCharacter) {
    const std::pair<const char*, const char*> cases[] = {{"王小明", "小明"},
                                                         {"张三", "张三"},
                                                         {"欧阳小明", "欧阳小明"},
                                                         {"Alice", "A"},
                                                         {"王1", "王"},
                                                         {"😀 smile", "😀"},
                                                         {"", ""}};
    for (const auto& [text, shown] : cases) {
        framework::TextAvatar avatar(QString::fromUtf8(text));
        EXPECT_EQ(avatar.displayedText(), QString::fromUtf8(shown)) << text;
    }
    framework::TextAvatar avatar(QStringLiteral("张三"));
    QColor expected = framework::TextToColor::toColor(QStringLiteral("张三"));
    expected.setAlphaF(0.4);
    EXPECT_EQ(avatar.backgroundColor(), expected);
    EXPECT_EQ(avatar.cornerRadius(), 24);
    EXPECT_EQ(framework::TextAvatar("x", framework::Shape::Rectangle).cornerRadius(), 6);
    EXPECT_EQ(framework::TextAvatar("x", framework::Shape::None, Qt::red).backgroundColor(),
              QColor(Qt::red));
}

TEST(SmallWidgetsTest, CardTapsStatTileAndListeningBars) {
    int taps = 0;
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    auto* stat = new framework::CompactStatItemWidget(QStringLiteral("项目分组"), "12",
                                                      QStringLiteral("science"), Qt::blue);
    auto* card = new framework::CommonCard(stat, [&] { ++taps; });
    layout->addWidget(card);
    layout->addWidget(new framework::TextAvatar(QStringLiteral("王小明")));
    layout->addWidget(
        new framework::TextAvatar(QStringLiteral("Alice"), framework::Shape::Rectangle));
    auto* bars = new framework::ListeningAnimation();
    layout->addWidget(bars);
    row.show();
    EXPECT_EQ(stat->valueText()->text(), QStringLiteral("12"));
    EXPECT_EQ(stat->labelText()->text(), QStringLiteral("项目分组"));
    QTest::mouseClick(card, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(bars->isRunning());
    const double t0 = bars->value();
    ASSERT_TRUE(testing_support::waitUntil([&] { return bars->value() != t0; }));
    for (int i = 0; i < 5; ++i) {
        EXPECT_GE(framework::ListeningAnimation::barHeight(i, 0.3), 10);
        EXPECT_LE(framework::ListeningAnimation::barHeight(i, 0.3), 30);
    }
    EXPECT_DOUBLE_EQ(framework::ListeningAnimation::barHeight(0, 0), 10);
    EXPECT_DOUBLE_EQ(framework::ListeningAnimation::barHeight(0, 0.5), 30);
    testing_support::savePreview(&row, QStringLiteral("small_display_widgets"));
    bars->hide();
    EXPECT_FALSE(bars->isRunning());
}

}  // namespace
