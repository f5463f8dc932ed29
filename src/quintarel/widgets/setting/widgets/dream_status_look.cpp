#include "quintarel/widgets/setting/widgets/dream_status_look.h"

#include "framework/constants/app_colors.h"

namespace quintarel {

DreamStatusLook dreamStatusLook(AutoDreamStatus status) {
    switch (status) {
        case AutoDreamStatus::idle:
            return {QStringLiteral("空闲"), QColor(0xFF616161u)};
        case AutoDreamStatus::scheduled:
            return {QStringLiteral("已排程"), framework::AppColors::mainColor()};
        case AutoDreamStatus::collecting:
            return {QStringLiteral("收集中"), framework::AppColors::mainColor()};
        case AutoDreamStatus::episodizing:
            return {QStringLiteral("整理经历"), framework::AppColors::mainColor()};
        case AutoDreamStatus::extracting:
            return {QStringLiteral("提取记忆"), framework::AppColors::mainColor()};
        case AutoDreamStatus::merging:
            return {QStringLiteral("合并中"), framework::AppColors::mainColor()};
        case AutoDreamStatus::materializing:
            return {QStringLiteral("生成中"), framework::AppColors::mainColor()};
        case AutoDreamStatus::persisting:
            return {QStringLiteral("落盘中"), framework::AppColors::mainColor()};
        case AutoDreamStatus::completed:
            return {QStringLiteral("已完成"), QColor(0xFF4CAF50u)};
        case AutoDreamStatus::interrupted:
            return {QStringLiteral("已中断"), QColor(0xFFFF9800u)};
        case AutoDreamStatus::failed:
            return {QStringLiteral("失败"), QColor(0xFFF44336u)};
        case AutoDreamStatus::disabled:
            return {QStringLiteral("已关闭"), QColor(0xFF9E9E9Eu)};
    }
    return {};
}

}  // namespace quintarel
