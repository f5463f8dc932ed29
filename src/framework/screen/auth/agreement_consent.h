#pragma once

#include <QDialog>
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

// The modal "服务协议" notice the login screen opens each time it starts. "暂不同意" withdraws
// consent and ends the process; "同意并接受" records consent and closes the dialog. Neither a
// click outside nor Escape closes it.
class AgreementDialog : public QDialog {
    Q_OBJECT
public:
    explicit AgreementDialog(AuthStore* store, QWidget* parent = nullptr);

    QLabel* paragraph() const { return _paragraph; }
    QPushButton* declineButton() const { return _decline; }
    QPushButton* acceptButton() const { return _accept; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    AuthStore* _store;
    QLabel* _paragraph;
    QPushButton* _decline;
    QPushButton* _accept;
    bool _closing = false;
};

}  // namespace framework
