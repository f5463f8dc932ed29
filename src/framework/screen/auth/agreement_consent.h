#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

namespace framework {

class AuthStore;

// Opens the document page `url` in the system's browser; where no browser takes it, as a
// read-only AgreementPageDialog titled `title` over the window of `from`. A URL that is not an
// http(s) address toasts "打开网页失败".
void openAgreementPage(const QString& title, const QString& url, QWidget* from);

// The consent line of the login form: a checkbox bound to AuthStore.checked, the text
// "已阅读并同意" (a tap flips the consent) and links to the user agreement and privacy policy.
class AgreementRow : public QWidget {
    Q_OBJECT
public:
    explicit AgreementRow(AuthStore* store, QWidget* parent = nullptr);

    QCheckBox* checkBox() const { return _checkBox; }
    QLabel* consentText() const { return _text; }
    QPushButton* agreementButton() const { return _agreement; }
    QPushButton* privacyButton() const { return _privacy; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AuthStore* _store;
    QCheckBox* _checkBox;
    QLabel* _text;
    QPushButton* _agreement;
    QPushButton* _privacy;
};

// The "服务协议" notice the login screen opens each time it starts: a card of fixed size, modal
// inside the window `parent` (a scrim over the whole window, not a window of its own, so the
// window keeps its title bar and its own close button). "暂不同意", the card's × and Escape
// withdraw consent and end the process; "同意并接受" records consent and closes it. A click on
// the scrim does nothing. Tab and Shift+Tab go round the card only: ×, the two document links
// inside the paragraph (Enter opens the focused one), "暂不同意" and "同意并接受". Without a
// parent it is a window of its own whose title-bar × declines too. UI thread.
class AgreementDialog : public QWidget {
    Q_OBJECT
public:
    explicit AgreementDialog(AuthStore* store, QWidget* parent = nullptr);

    // Shows it over the window, with the focus on "同意并接受".
    void open();

    QWidget* card() const { return _card; }
    QLabel* paragraph() const { return _paragraph; }
    QPushButton* closeButton() const { return _close; }
    QPushButton* declineButton() const { return _decline; }
    QPushButton* acceptButton() const { return _accept; }

Q_SIGNALS:
    void accepted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void decline();
    void place();

    AuthStore* _store;
    QWidget* _card;
    QLabel* _paragraph;
    QPushButton* _close;
    QPushButton* _decline;
    QPushButton* _accept;
    bool _closing = false;
};

}  // namespace framework
