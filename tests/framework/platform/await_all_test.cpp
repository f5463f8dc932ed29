#include "framework/platform/await_all.h"

#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/platform/completer.h"

namespace {

using framework::Completer;

QCoro::Task<int> number(Completer<int> answer) { co_return co_await answer.future(); }

QCoro::Task<QString> text(Completer<int> answer) {
    co_return QString::number(co_await answer.future());
}

QCoro::Task<> nothing(Completer<int> answer, int* ended) {
    co_await answer.future();
    ++*ended;
}

QCoro::Task<int> failing(Completer<int> answer, const char* message) {
    co_await answer.future();
    throw std::runtime_error(message);
}

// Records when the combined wait ends and how.
struct AwaitOutcome {
    bool done = false;
    std::optional<std::tuple<int, QString, std::monostate>> values;
    QString error;
};

template <class Task>
QCoro::Task<> observe(Task task, AwaitOutcome* out) {
    try {
        out->values = co_await std::move(task);
    } catch (const std::exception& e) {
        out->error = QString::fromUtf8(e.what());
    }
    out->done = true;
}

TEST(AwaitAllTest, GivesEveryResultOnceTheLastTaskEndsInAnyOrder) {
    Completer<int> a, b, c;
    int ended = 0;
    AwaitOutcome out;
    observe(framework::awaitAll(number(a), text(b), nothing(c, &ended)), &out);
    c.complete(0);
    a.complete(4);
    EXPECT_FALSE(out.done);
    b.complete(9);
    ASSERT_TRUE(out.done);
    ASSERT_TRUE(out.values);
    EXPECT_EQ(std::get<0>(*out.values), 4);
    EXPECT_EQ(std::get<1>(*out.values), QStringLiteral("9"));
    EXPECT_EQ(ended, 1);
}

TEST(AwaitAllTest, AFailureIsRethrownOnlyAfterEveryTaskEndedFirstInArgumentOrder) {
    Completer<int> a, b, c;
    int ended = 0;
    AwaitOutcome out;
    observe(framework::awaitAll(failing(a, "first"), text(b), nothing(c, &ended)), &out);
    b.complete(1);
    a.complete(0);
    EXPECT_FALSE(out.done) << "a task still runs";
    c.complete(0);
    ASSERT_TRUE(out.done);
    EXPECT_FALSE(out.values);
    EXPECT_EQ(out.error, QStringLiteral("first"));
    EXPECT_EQ(ended, 1) << "the task after the failure ran to its end";
}

TEST(AwaitAllTest, AListKeepsItsOrderAndReportsItsFirstFailure) {
    struct Case {
        const char* name;
        std::vector<bool> fails;
        QString error;
    };
    const Case cases[] = {{"none fails", {false, false, false}, {}},
                          {"two fail", {false, true, true}, QStringLiteral("task 1")},
                          {"empty list", {}, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Completer<int>> answers(c.fails.size());
        std::vector<QCoro::Task<int>> tasks;
        static const char* const names[] = {"task 0", "task 1", "task 2"};
        for (size_t i = 0; i < answers.size(); ++i) {
            tasks.push_back(c.fails[i] ? failing(answers[i], names[i]) : number(answers[i]));
        }
        bool done = false;
        QList<int> values;
        QString error;
        [](QCoro::Task<QList<int>> all, bool* done, QList<int>* values,
           QString* error) -> QCoro::Task<> {
            try {
                *values = co_await std::move(all);
            } catch (const std::exception& e) {
                *error = QString::fromUtf8(e.what());
            }
            *done = true;
        }(framework::awaitAll(std::move(tasks)), &done, &values, &error);
        for (size_t i = answers.size(); i-- > 0;) answers[i].complete(int(i) * 10);
        ASSERT_TRUE(done);
        EXPECT_EQ(error, c.error);
        if (c.error.isEmpty()) {
            QList<int> expected;
            for (size_t i = 0; i < answers.size(); ++i) expected.append(int(i) * 10);
            EXPECT_EQ(values, expected);
        }
    }
}

// A run of gatherBounded over completers the test answers one by one.
struct Gather {
    std::vector<Completer<int>> answers;
    std::vector<int> started;
    std::vector<bool> fails;
    int inFlight = 0;
    int mostInFlight = 0;
    bool done = false;
    QList<int> values;
    QString error;
};

QCoro::Task<int> tracked(Gather* g, int index) {
    g->started.push_back(index);
    g->mostInFlight = std::max(g->mostInFlight, ++g->inFlight);
    const int value = co_await g->answers[size_t(index)].future();
    --g->inFlight;
    if (g->fails[size_t(index)]) throw std::runtime_error("task " + std::to_string(index));
    co_return value;
}

QCoro::Task<> runGather(Gather* g, int limit) {
    try {
        auto run = framework::gatherBounded(int(g->answers.size()), limit,
                                            [g](int index) { return tracked(g, index); });
        g->values = co_await std::move(run);
    } catch (const std::exception& e) {
        g->error = QString::fromUtf8(e.what());
    }
    g->done = true;
}

TEST(GatherBoundedTest, KeepsAtMostTheLimitInFlightAndGivesResultsInIndexOrder) {
    Gather g;
    g.answers.resize(7);
    g.fails.assign(7, false);
    runGather(&g, 3);
    EXPECT_EQ(g.started, (std::vector<int>{0, 1, 2}));
    // Answered out of order: each answer lets the next index start.
    for (int i : {2, 0, 1, 4, 3, 6, 5}) {
        ASSERT_FALSE(g.done);
        g.answers[size_t(i)].complete(i * 10);
    }
    ASSERT_TRUE(g.done);
    EXPECT_EQ(g.mostInFlight, 3);
    EXPECT_EQ(g.values, (QList<int>{0, 10, 20, 30, 40, 50, 60}));
    EXPECT_TRUE(g.error.isEmpty());
}

TEST(GatherBoundedTest, AFailureStopsNewTasksAndEndsTheRunOnceTheTasksInFlightHaveEnded) {
    Gather g;
    g.answers.resize(6);
    g.fails = {false, false, true, true, false, false};
    runGather(&g, 2);
    g.answers[0].complete(0);  // starts 2
    g.answers[2].complete(0);  // 2 fails: nothing more starts
    EXPECT_EQ(g.started, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(g.done) << "task 1 is still in flight";
    g.answers[1].complete(0);
    ASSERT_TRUE(g.done);
    EXPECT_EQ(g.error, QStringLiteral("task 2"));
    EXPECT_EQ(g.started.size(), 3u);
}

TEST(GatherBoundedTest, NoTasksGiveAnEmptyListAtOnce) {
    Gather g;
    runGather(&g, 4);
    EXPECT_TRUE(g.done);
    EXPECT_TRUE(g.values.isEmpty());
    EXPECT_TRUE(g.started.empty());
}

}  // namespace
