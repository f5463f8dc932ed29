#pragma once

#include <QList>
#include <QWidget>
#include <functional>

#include "velmora/widgets/input/widgets/composer_types.h"

namespace velmora {

// The composer's context pills in order, wrapping onto further lines: an icon by type
// ("directory" folder, "skill" sparkles, else file), the value and a close cross that hands
// the pill's index to the removal action (equal pills stay apart). UI thread.
class ContextPillsBar : public QWidget {
    Q_OBJECT
public:
    ContextPillsBar(std::function<void(int index)> onRemove, QWidget* parent = nullptr);

    void setPills(const QList<InputContext>& pills);

private:
    std::function<void(int)> _onRemove;
};

}  // namespace velmora
