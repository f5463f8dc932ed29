#pragma once

class QWidget;

namespace quintarel {

// The murn's settings (dream, settings, memory, user, skills, plug-ins) for the active murn.
// Registered in the service locator by the personal agent pages; without one the settings tile
// is disabled. Returns at once. UI thread.
class MurnSettingsDialog {
public:
    virtual ~MurnSettingsDialog() = default;
    virtual void show(QWidget* context) = 0;
};

}  // namespace quintarel
