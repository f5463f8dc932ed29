#include "framework/widgets/bottom_sheet_controller.h"

#include "framework/core/errors.h"

namespace framework {

QWidget* BottomSheetController::contextOrThrow() const {
    if (!_context) throw StateError(QStringLiteral("Context is not set in BottomSheetController"));
    return _context;
}

}  // namespace framework
