#include "framework/screen/auth/agreement_page_dialog.h"

#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace framework {

namespace {

constexpr int kFetchTimeoutMs = 15000;

}  // namespace

AgreementPageDialog::AgreementPageDialog(const QString& title, const QUrl& url, QWidget* parent)
    : ModalLayerDialog(parent),
      _network(new QNetworkAccessManager(this)),
      _view(new QTextBrowser(this)),
      _close(new QPushButton(QStringLiteral("关闭"), this)) {
    setWindowTitle(title);
    setModal(true);
    resize(720, 600);
    _view->setOpenLinks(false);
    _view->setPlainText(QStringLiteral("加载中…"));
    auto* column = new QVBoxLayout(panel());
    auto* heading = new QLabel(title, this);
    heading->setTextFormat(Qt::PlainText);
    heading->setProperty("kitRole", "dialogTitle");
    column->addWidget(heading);
    column->addWidget(_view, 1);
    column->addWidget(_close, 0, Qt::AlignRight);
    connect(_close, &QPushButton::clicked, this, &QDialog::reject);
    _close->setDefault(true);
    _close->setProperty("kitButton", "elevated");

    QNetworkRequest request(url);
    request.setTransferTimeout(kFetchTimeoutMs);
    QNetworkReply* reply = _network->get(request);
    // The manager is the dialog's: closing the dialog aborts the fetch and drops this handler.
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        if (reply->error() == QNetworkReply::NoError) {
            _view->setHtml(QString::fromUtf8(reply->readAll()));
        } else {
            _view->setPlainText(QStringLiteral("页面加载失败：") + reply->errorString());
        }
        _loading = false;
        Q_EMIT loaded();
    });
}

}  // namespace framework
