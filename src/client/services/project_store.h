#pragma once

#include <QCoroTask>

namespace client {

// What the shell asks of the research project store: loading the account's research projects
// and every research group, after the gateway verified the session, after an edition change
// and before a restored user mode opens its subject.
class ProjectStore {
public:
    virtual ~ProjectStore() = default;
    virtual QCoro::Task<> getAllProjects() = 0;
    virtual QCoro::Task<> getAllGroups() = 0;
};

// Starts the registered project store's loads of all projects, then of all groups, without
// waiting for them; a failed load is logged. Does nothing (with a log line) while no project
// store is registered. UI thread only.
void reloadProjectsAndGroups();

}  // namespace client
