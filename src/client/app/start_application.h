#pragma once

#include <QCoroTask>
#include <memory>
#include <vector>

#include "client/app/startup_options.h"
#include "client/features/common/registration_module.h"

namespace client {

class MainWindow;

// Fixes the process-wide values (app id, product line, home route, login options), reads the
// stored environment (in-hospital on a fresh installation) and applies it (refreshNetwork).
QCoro::Task<> setUpEnvironment();

// Brings the application up: registers the start-up services of `modules`, applies the stored
// environment (with the app id set) before the credentials are requested, then builds the
// window with the root widget and shows it. Completes with the window (the caller owns it).
// A start-up that fails is reported in a window, or on the console when there is no display,
// and completes with nullptr: the caller then ends the process with a non-zero code.
QCoro::Task<std::unique_ptr<MainWindow>> startApplication(StartupOptions options,
                                                          std::vector<RegistrationModule> modules);
// The same over the modules of every subsystem that exists.
QCoro::Task<std::unique_ptr<MainWindow>> startApplication(StartupOptions options);

}  // namespace client
