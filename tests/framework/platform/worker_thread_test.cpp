#include "framework/platform/worker_thread.h"

#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <memory>
#include <semaphore>
#include <thread>

#include "support/run_task.h"

namespace {

using framework::WorkerThread;

struct Receiver : QObject {
    QList<int> results;
    QList<bool> onOwnThread;
    WorkerThread worker{QStringLiteral("test worker")};
};

TEST(WorkerThreadTest, JobsRunInOrderOffTheCallerAndResultsComeBackToTheReceiver) {
    Receiver receiver;
    std::atomic<int> offCaller = 0;
    QThread* caller = QThread::currentThread();
    for (int i = 0; i < 20; ++i) {
        receiver.worker.run(
            &receiver,
            [i, caller, &offCaller, &receiver] {
                offCaller += QThread::currentThread() != caller && receiver.worker.isWorkerThread();
                return i;
            },
            [&receiver, caller](int value) {
                receiver.results.append(value);
                receiver.onOwnThread.append(QThread::currentThread() == caller);
            });
    }
    ASSERT_TRUE(testing_support::waitUntil([&] { return receiver.results.size() == 20; }));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(receiver.results[i], i);
    EXPECT_EQ(offCaller, 20);
    EXPECT_FALSE(receiver.onOwnThread.contains(false));
}

TEST(WorkerThreadTest, StopWaitsForTheRunningJobDropsTheRestAndRunsTheLastOnTheWorker) {
    WorkerThread worker(QStringLiteral("test worker"));
    std::binary_semaphore started(0);
    std::binary_semaphore release(0);
    std::atomic<int> ran = 0;
    std::atomic<bool> lastOnWorker = false;
    worker.post([&] {
        started.release();
        release.acquire();
        ++ran;
    });
    for (int i = 0; i < 5; ++i) worker.post([&] { ++ran; });
    started.acquire();
    std::thread unblock([&] {
        QThread::msleep(20);
        release.release();
    });
    worker.stop([&] { lastOnWorker = worker.isWorkerThread(); });
    unblock.join();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(lastOnWorker);
    worker.post([&] { ++ran; });
    EXPECT_EQ(ran, 1) << "nothing runs after stop";
}

TEST(WorkerThreadTest, AWorkerThatNeverRanStopsAtOnce) {
    WorkerThread worker(QStringLiteral("idle"));
    bool last = false;
    worker.stop([&] { last = true; });
    EXPECT_FALSE(last) << "no thread was started, so nothing lives there to free";
}

}  // namespace
