#pragma once

#include <QDialog>
#include <QUrl>

class QNetworkAccessManager;
class QPushButton;
class QTextBrowser;

namespace framework {

// One of the agreement documents as a read-only page inside the application, for a desktop
// where no browser opens it: fetched from its address when the dialog is made, shown when it
// arrives (or a line saying it could not be loaded). "关闭" or Escape closes it; the fetch ends
// with the dialog. UI thread only.
class AgreementPageDialog : public QDialog {
    Q_OBJECT
public:
    AgreementPageDialog(const QString& title, const QUrl& url, QWidget* parent = nullptr);

    QTextBrowser* view() const { return _view; }
    QPushButton* closeButton() const { return _close; }
    bool isLoading() const { return _loading; }

Q_SIGNALS:
    // The page, or the line about its failure, is shown.
    void loaded();

private:
    QNetworkAccessManager* _network;
    QTextBrowser* _view;
    QPushButton* _close;
    bool _loading = true;
};

}  // namespace framework
