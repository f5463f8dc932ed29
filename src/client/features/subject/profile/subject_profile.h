#pragma once

#include <QWidget>
#include <memory>

class QHBoxLayout;

namespace framework {
class AuthStore;
}

namespace client {

class ResearchStore;

// The one-line identity bar of the subject open in the research store: a gender badge (pink
// female sign for gender 2, else blue male sign), the name, green tags of age, account id,
// record id, number ("无编号") and remark ("无备注"), "手机号：" (the full number, or "无", for
// administrators; the masked number for everyone else) and "邀请码：" ("无" without one). It is
// rebuilt whenever the open subject changes and is empty while none is open. UI thread.
class SubjectProfile : public QWidget {
    Q_OBJECT
public:
    SubjectProfile(std::shared_ptr<framework::AuthStore> auth,
                   std::shared_ptr<ResearchStore> research, QWidget* parent = nullptr);

private:
    void rebuild();

    std::shared_ptr<framework::AuthStore> _auth;
    std::shared_ptr<ResearchStore> _research;
    QHBoxLayout* _row;
};

}  // namespace client
