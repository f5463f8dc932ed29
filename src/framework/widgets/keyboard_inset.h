#pragma once

#include <QObject>
#include <optional>

namespace framework {

// The bottom inset of the on-screen keyboard in logical pixels: the input method's keyboard
// rectangle (empty on desktop, so 0), unless a test has set an override. changed() fires when
// the value moves. UI thread only.
class KeyboardInset : public QObject {
    Q_OBJECT
public:
    static KeyboardInset& instance();

    int inset() const;
    // Replaces the input method's value until reset with nullopt.
    void setOverride(std::optional<int> inset);

Q_SIGNALS:
    void changed(int inset);

private:
    KeyboardInset();
    int systemInset() const;

    std::optional<int> _override;
    int _last = 0;
};

}  // namespace framework
