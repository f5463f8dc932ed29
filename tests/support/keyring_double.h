#pragma once

#include <QHash>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "framework/data/sharedpref/keyring.h"

namespace testing_support {

// A keyring in memory whose answers the test controls, per kind of call: answered at once,
// held until release(), or never answered (a keyring waiting for a prompt nobody answers).
class KeyringDouble : public framework::Keyring {
public:
    enum class Answers { atOnce, whenReleased, never };

    Answers reads = Answers::atOnce;
    Answers writes = Answers::atOnce;
    QHash<QString, QString> values;
    int callCount = 0;

    std::unique_ptr<framework::KeyringCall> read(const QString& key) override {
        return call(reads, [this, key](framework::KeyringCall& c) {
            if (values.contains(key)) {
                c.answer(framework::KeyringCall::Result::done, values.value(key));
            } else {
                c.answer(framework::KeyringCall::Result::notFound);
            }
        });
    }
    std::unique_ptr<framework::KeyringCall> write(const QString& key,
                                                  const QString& value) override {
        return call(writes, [this, key, value](framework::KeyringCall& c) {
            values.insert(key, value);
            c.answer(framework::KeyringCall::Result::done);
        });
    }
    std::unique_ptr<framework::KeyringCall> remove(const QString& key) override {
        return call(writes, [this, key](framework::KeyringCall& c) {
            values.remove(key);
            c.answer(framework::KeyringCall::Result::done);
        });
    }

    // Answers every held call whose caller still waits.
    void release() {
        for (auto& [call, answer] : std::exchange(_held, {})) {
            if (call) answer(*call);
        }
    }

private:
    using Answer = std::function<void(framework::KeyringCall&)>;

    std::unique_ptr<framework::KeyringCall> call(Answers mode, Answer answer) {
        ++callCount;
        auto c = std::make_unique<framework::KeyringCall>();
        if (mode == Answers::atOnce) answer(*c);
        if (mode == Answers::whenReleased) _held.emplace_back(c.get(), std::move(answer));
        return c;
    }

    std::vector<std::pair<QPointer<framework::KeyringCall>, Answer>> _held;
};

}  // namespace testing_support
