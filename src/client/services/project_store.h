#pragma once

#include <QCoroTask>

namespace client {

// What the shell asks of the research project store: loading every research group of the
// account before a restored user mode opens its subject.
class ProjectStore {
public:
    virtual ~ProjectStore() = default;
    virtual QCoro::Task<> getAllGroups() = 0;
};

}  // namespace client
