#pragma once

#include <QObject>
#include <QSet>
#include <functional>
#include <optional>

namespace framework {

// The selection of a button group. Every change emits changed().
class GroupButtonController : public QObject {
    Q_OBJECT
public:
    explicit GroupButtonController(std::optional<int> selectedIndex = std::nullopt,
                                   QList<int> selectedIndexes = {},
                                   std::function<void(int)> onDisablePressed = {},
                                   QObject* parent = nullptr);

    std::optional<int> selectedIndex() const { return _selectedIndex; }
    QSet<int> selectedIndexes() const { return _selectedIndexes; }
    // Kept for owners that pass one; no index is ever disabled, so it is never called.
    const std::function<void(int)>& onDisablePressed() const { return _onDisablePressed; }

    void selectIndex(int index);
    void toggleIndexes(const QList<int>& indexes);
    void unselectAll();

signals:
    void changed();

private:
    std::optional<int> _selectedIndex;
    QSet<int> _selectedIndexes;
    std::function<void(int)> _onDisablePressed;
};

}  // namespace framework
