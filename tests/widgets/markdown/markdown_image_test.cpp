#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include "framework/config/config.h"
#include "framework/theme/app_theme.h"
#include "markdown_test_theme.h"
#include "support/print_to.h"
#include "widgets/markdown/markdown_layout.h"

namespace {

QByteArray pngBytes(QSize size, int quality = -1) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", quality);
    return bytes;
}

// A loopback server that sends the first half of a picture at once and the rest when told,
// announcing the total or not.
class HalfSentPicture {
public:
    HalfSentPicture(QByteArray body, bool announceTotal)
        : _body(std::move(body)), _announce(announceTotal) {
        // It stands for the deployment's own media host, the one plain http source allowed.
        framework::Config::plainHttpImageHosts = {QStringLiteral("127.0.0.1")};
        QObject::connect(&_server, &QTcpServer::newConnection, [this] {
            _socket = _server.nextPendingConnection();
            QObject::connect(_socket, &QTcpSocket::readyRead, _socket, [this] {
                const QByteArray got = _socket->readAll();
                if (!got.contains("\r\n\r\n") || _sent) return;
                _sent = true;
                QByteArray head =
                    "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nCache-Control: no-store\r\n";
                if (_announce)
                    head += "Content-Length: " + QByteArray::number(_body.size()) + "\r\n";
                head += "Connection: close\r\n\r\n";
                // The client reports progress at most every 100 ms from its start: the half
                // comes later.
                QTimer::singleShot(200, _socket, [this, head] {
                    _socket->write(head + _body.first(_body.size() / 2));
                    _socket->flush();
                    _halfSent = true;
                });
            });
        });
        _server.listen(QHostAddress::LocalHost);
    }
    ~HalfSentPicture() { framework::Config::plainHttpImageHosts.clear(); }
    QString url() const {
        return QStringLiteral("http://127.0.0.1:%1/picture-%2.png")
            .arg(_server.serverPort())
            .arg(_announce ? 1 : 0);
    }
    bool halfSent() const { return _halfSent; }
    void finish() {
        _socket->write(_body.sliced(_body.size() / 2));
        _socket->disconnectFromHost();
    }

private:
    QTcpServer _server;
    QPointer<QTcpSocket> _socket;
    QByteArray _body;
    bool _announce;
    bool _sent = false;
    bool _halfSent = false;
};

// The loading bar along the bottom edge of a 200 x 100 placeholder: how far it reaches.
qreal barReach(const widgets::MarkdownLayout& layout) {
    const QImage image = renderedLayout(layout);
    const int y = int(layout.height()) - 3;
    const QColor bar = framework::AppTheme::tokens().scheme.onSurfaceVariant;
    int covered = 0;
    for (int x = 0; x < 200; ++x) covered += image.pixelColor(x, y) == bar;
    return covered / 200.0;
}

// The pictures below come from loopback servers, which the fetch policy refuses by default.
class LoopbackPictures {
public:
    LoopbackPictures() { qputenv("WORKSTATION_WEB_FETCH_ALLOW_LOOPBACK", "true"); }
    ~LoopbackPictures() { qunsetenv("WORKSTATION_WEB_FETCH_ALLOW_LOOPBACK"); }
};

TEST(MarkdownImageTest, ALoadingPictureShowsItsProgressThenItsOwnSize) {
    const LoopbackPictures loopback;
    // Stored without compression, the picture is large enough to arrive in two parts.
    const QByteArray body = pngBytes({400, 300}, 100);

    for (const bool announced : {true, false}) {
        HalfSentPicture server(body, announced);
        widgets::MarkdownLayout layout;
        layout.setTheme(lightMarkdownTheme());
        layout.layout(400);
        layout.setContent(QStringLiteral("![200x100](%1)").arg(server.url()));
        // Half the bytes: a bar over half the edge; without a total the bar is full.
        const qreal expected = announced ? 0.5 : 1.0;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return server.halfSent() && std::abs(barReach(layout) - expected) < 0.05; },
            5000))
            << "announced " << announced << " reach " << barReach(layout);
        QSignalSpy changed(&layout, &widgets::MarkdownLayout::layoutChanged);
        server.finish();
        ASSERT_TRUE(changed.wait(5000));
        // The picture stretched over its box.
        const QImage shown = renderedLayout(layout);
        EXPECT_EQ(shown.pixelColor(100, int(layout.height()) - 50), QColor(Qt::red));
    }
}

TEST(MarkdownImageTest, APictureWithoutSizeTakesItsOwnOnceLoaded) {
    const LoopbackPictures loopback;
    const QByteArray body = pngBytes({64, 48});
    HalfSentPicture server(body, true);
    widgets::MarkdownLayout layout;
    layout.setTheme(lightMarkdownTheme());
    layout.layout(300);
    layout.setContent(QStringLiteral("![](%1)").arg(server.url()));
    // Before it arrives: a square as wide as the paragraph.
    EXPECT_GE(layout.height(), 300);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.halfSent(); }, 5000));
    QSignalSpy changed(&layout, &widgets::MarkdownLayout::layoutChanged);
    server.finish();
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_GE(layout.height(), 48);
    EXPECT_LT(layout.height(), 80);
}

TEST(MarkdownImageTest, APictureThePolicyRefusesIsNeverFetchedAndShowsItsAlternativeText) {
    int connections = 0;
    QTcpServer local;
    ASSERT_TRUE(local.listen(QHostAddress::LocalHost));
    QObject::connect(&local, &QTcpServer::newConnection, [&connections] { ++connections; });
    qunsetenv("WORKSTATION_WEB_FETCH_ALLOW_LOOPBACK");
    const QString localUrl = QStringLiteral("http://127.0.0.1:%1/c.png").arg(local.serverPort());

    widgets::MarkdownLayout plain;
    plain.setTheme(lightMarkdownTheme());
    plain.layout(300);
    plain.setContent(QStringLiteral("the chart"));
    for (const QString& address : {QStringLiteral("http://10.0.0.1/c.png?q=chat+text"), localUrl,
                                   QStringLiteral("http://[64:ff9b::a00:1]/c.png")}) {
        widgets::MarkdownLayout layout;
        layout.setTheme(lightMarkdownTheme());
        layout.layout(300);
        layout.setContent(QStringLiteral("![the chart](%1)").arg(address));
        // While it loads, a square placeholder as wide as the paragraph; refused, one line.
        EXPECT_TRUE(QTest::qWaitFor([&] { return layout.height() == plain.height(); }, 5000))
            << address.toStdString() << " height " << layout.height();
    }
    widgets::MarkdownLayout unnamed;
    unnamed.setTheme(lightMarkdownTheme());
    unnamed.layout(300);
    unnamed.setContent(QStringLiteral("![](http://10.0.0.1/c.png)"));
    QTest::qWait(200);
    EXPECT_GE(unnamed.height(), 300);
    EXPECT_EQ(connections, 0);
}

}  // namespace

namespace {

TEST(MarkdownImageTest, WithRemotePicturesOffAnAllowedPictureShowsItsAlternativeTextAtOnce) {
    const LoopbackPictures loopback;
    HalfSentPicture server(pngBytes({64, 48}), true);
    widgets::MarkdownLayout plain;
    plain.setTheme(lightMarkdownTheme());
    plain.layout(300);
    plain.setContent(QStringLiteral("the chart"));
    widgets::MarkdownLayout layout;
    layout.setLoadRemoteImages(false);
    layout.setTheme(lightMarkdownTheme());
    layout.layout(300);
    layout.setContent(QStringLiteral("![the chart](%1)").arg(server.url()));
    EXPECT_EQ(layout.height(), plain.height()) << "one line of text, no placeholder";
}

}  // namespace
