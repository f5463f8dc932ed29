#pragma once

#include <QWidget>

namespace client {

// The header line of the overview's completed-results list, in the main colour with white
// texts: "名称" over the free width, then "类型" (60), "完成时间" (170) and "操作" (170), the
// widths of the result rows below it. UI thread.
class HUserDataHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTypeWidth = 60;
    static constexpr int kTimeWidth = 170;
    static constexpr int kActionWidth = 170;

    explicit HUserDataHeader(QWidget* parent = nullptr);
};

}  // namespace client
