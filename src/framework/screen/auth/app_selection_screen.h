#pragma once

#include <QList>
#include <QWidget>
#include <memory>

namespace framework {

class AuthStore;
class LanguageStore;

// The edition chooser ("/appSelection"): one card per offered edition; choosing one switches
// the edition, records that a choice was made, sets the main colour and opens the home page.
// The first card takes the focus when the screen is shown; Tab and the arrows move between the
// cards, Enter or Space chooses the focused one.
class AppSelectionScreen : public QWidget {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<LanguageStore> languages;
        std::shared_ptr<AuthStore> auth;
    };

    explicit AppSelectionScreen(Services services, QWidget* parent = nullptr);

    QList<QWidget*> cards() const { return _cards; }
    // Choosing the edition at `index` of the store's list.
    void choose(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<LanguageStore> _languages;
    std::shared_ptr<AuthStore> _auth;
    QList<QWidget*> _cards;
};

}  // namespace framework
