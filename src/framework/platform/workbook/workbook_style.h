#pragma once

namespace framework {

// How the cells of a workbook row look; the default leaves the writer's own look.
struct WorkbookStyle {
    bool bold = false;
    double fontSize = 0;  // points; 0 keeps the default
    bool centred = false;

    bool isDefault() const { return !bold && fontSize == 0 && !centred; }
    friend bool operator==(const WorkbookStyle&, const WorkbookStyle&) = default;
};

}  // namespace framework
