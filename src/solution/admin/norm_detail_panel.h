#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "solution/admin/norm_admin_records.h"
#include "solution/admin/norm_drawer_frame.h"

class QPushButton;

namespace solution {

// What the detail drawer shows; an absent action disables its button (a publish or disable is
// under way).
struct NormDetailInputs {
    NormAdminRecord record;
    bool loading = false;
    std::optional<QString> error;
    std::optional<QString> mutationError;
    bool canEdit = false;
    bool canPublish = false;
    std::function<void()> onClose;
    std::function<void()> onRetry;
    std::function<void()> onEdit;
    std::function<void()> onPublish;
    std::function<void()> onDisable;
};

// "常模详情": the read-only detail of one norm, 520 wide, with the actions its lifecycle and the
// account allow ("编辑草稿" and "发布" for a draft, "停用" for a published norm). Holds no state:
// the screen builds a new one whenever what it shows changes. UI thread.
class NormDetailPanel : public NormDrawerFrame {
public:
    static constexpr int kWidth = 520;

    explicit NormDetailPanel(NormDetailInputs inputs, QWidget* parent = nullptr);

private:
    QWidget* buildHeader();
    QWidget* buildBody();
    QWidget* buildFooter();

    NormDetailInputs _inputs;
};

}  // namespace solution
