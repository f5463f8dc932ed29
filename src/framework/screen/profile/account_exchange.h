#pragma once

#include <QList>
#include <QWidget>
#include <memory>

#include "framework/data/sharedpref/shared_preference_helper.h"

class QToolButton;

namespace framework {

class AuthStore;
class CommonAlertDialog;

// The saved accounts of this machine, one row each; the current account is marked "当前账号",
// every other row offers a swap that makes it the current one. The mark follows the store, so
// after a swap the list shows the account now current.
class AccountExchange : public QWidget {
    Q_OBJECT
public:
    AccountExchange(SharedPreferenceHelper::UserList accounts, std::shared_ptr<AuthStore> store,
                    QWidget* parent = nullptr);

    QList<QWidget*> rows() const { return _rows; }
    // The swap button of each row; null for the current account's.
    QList<QToolButton*> swapButtons() const { return _swaps; }

    // The account switcher dialog around the list, closed only by its close icon.
    static CommonAlertDialog* dialog(SharedPreferenceHelper::UserList accounts,
                                     std::shared_ptr<AuthStore> store, QWidget* parent);

private:
    // Puts "当前账号" or a swap button at the end of each row, as the store's account decides.
    void markCurrent();

    std::shared_ptr<AuthStore> _store;
    QList<UserInfo> _accounts;
    QList<QWidget*> _contents;  // each row's line of picture, texts and end
    QList<QWidget*> _rows;
    QList<QWidget*> _ends;
    QList<QToolButton*> _swaps;
};

}  // namespace framework
