#pragma once

#include <QWidget>

#include "framework/platform/cancel_token.h"

class QLabel;
class QPdfDocument;
class QPdfView;

namespace client {

// "/manual": the research user manual, a PDF fetched from the product's file host (the
// deployment setting "file_host_url") through the HTTP client, with its time limits, and shown
// across the window's width. Closing the screen ends a fetch still running.
class UserManualScreen : public QWidget {
    Q_OBJECT
public:
    static inline const QString kManualPath =
        QStringLiteral("/public/user_manual_research_v0829.pdf");

    explicit UserManualScreen(QWidget* parent = nullptr);
    ~UserManualScreen() override;

    static QString manualUrl();
    QPdfDocument* document() const { return _document; }
    QLabel* status() const { return _status; }

    // The fetched bytes, or empty when the fetch failed.
    void showManual(const QByteArray& bytes);

private:
    QPdfDocument* _document;
    QPdfView* _view;
    QLabel* _status;
    framework::CancelToken _closing;
};

}  // namespace client
