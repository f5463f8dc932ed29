#include "quintarel/widgets/memory_section_color.h"

#include "framework/constants/app_colors.h"

namespace quintarel {

QColor memorySectionColor(MemorySection section) {
    switch (section) {
        case MemorySection::focus:
            return QColor::fromRgba(0xFFF44336);
        case MemorySection::recentTasks:
            return QColor::fromRgba(0xFF2196F3);
        case MemorySection::knowledgeAccumulation:
            return QColor::fromRgba(0xFF4CAF50);
        case MemorySection::followUp:
            return framework::AppColors::mainColor();
        case MemorySection::other:
            return QColor::fromRgba(0xFF9E9E9E);
    }
    return QColor::fromRgba(0xFF9E9E9E);
}

}  // namespace quintarel
