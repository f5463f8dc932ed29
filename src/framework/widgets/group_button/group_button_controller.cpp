#include "framework/widgets/group_button/group_button_controller.h"

namespace framework {

GroupButtonController::GroupButtonController(std::optional<int> selectedIndex,
                                             QList<int> selectedIndexes,
                                             std::function<void(int)> onDisablePressed,
                                             QObject* parent)
    : QObject(parent),
      _selectedIndex(selectedIndex),
      _selectedIndexes(selectedIndexes.begin(), selectedIndexes.end()),
      _onDisablePressed(std::move(onDisablePressed)) {}

void GroupButtonController::selectIndex(int index) {
    _selectedIndex = index;
    _selectedIndexes = {index};
    Q_EMIT changed();
}

void GroupButtonController::toggleIndexes(const QList<int>& indexes) {
    for (int index : indexes) {
        if (!_selectedIndexes.remove(index)) _selectedIndexes.insert(index);
    }
    Q_EMIT changed();
}

void GroupButtonController::unselectAll() {
    _selectedIndex.reset();
    _selectedIndexes.clear();
    Q_EMIT changed();
}

}  // namespace framework
