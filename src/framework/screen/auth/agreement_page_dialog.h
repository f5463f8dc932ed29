#pragma once

#include <QUrl>

#include "framework/platform/modal_layer_dialog.h"

class QNetworkAccessManager;
class QPushButton;
class QTextBrowser;

namespace framework {

// One of the agreement documents as a read-only page inside the application, for a desktop
// where no browser opens it, under its title: fetched from its address when the dialog is made,
// shown when it arrives (or a line saying it could not be loaded). "关闭" or Escape closes it, and
// a press beside it as a layer of a shown window; the fetch ends with the dialog. UI thread only.
class AgreementPageDialog : public ModalLayerDialog {
    Q_OBJECT
public:
    AgreementPageDialog(const QString& title, const QUrl& url, QWidget* parent = nullptr);

    QTextBrowser* view() const { return _view; }
    QPushButton* closeButton() const { return _close; }
    bool isLoading() const { return _loading; }

Q_SIGNALS:
    // The page, or the line about its failure, is shown.
    void loaded();

protected:
    void pressedOutside() override { reject(); }

private:
    QNetworkAccessManager* _network;
    QTextBrowser* _view;
    QPushButton* _close;
    bool _loading = true;
};

}  // namespace framework
