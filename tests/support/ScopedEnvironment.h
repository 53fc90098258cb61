#pragma once
// Puts a process environment (platform/Environment.h) in force for a scope: the
// one in force with some pieces changed answers until the scope ends, and then
// the one before it answers again, however the scope ends. Scopes end in the
// reverse order of their start, as members and locals do.
#include <QtGlobal>

#include <functional>
#include <memory>

#include "platform/Environment.h"

namespace testsvc {

class TScopedEnvironment {
public:
    explicit TScopedEnvironment(const std::function<void(plat::TEnvironment &)> &change)
    {
        auto next = std::make_shared<plat::TEnvironment>(*plat::ProcessEnvironment());
        change(*next);
        installed_ = next.get();
        previous_ = plat::TProcessEnvironment::Exchange(std::move(next));
    }

    ~TScopedEnvironment()
    {
        const std::shared_ptr<const plat::TEnvironment> ended = plat::TProcessEnvironment::Exchange(previous_);
        if (ended.get() != installed_)
            qFatal("a scoped environment ended while a later one was in force");
    }

    TScopedEnvironment(const TScopedEnvironment &) = delete;
    TScopedEnvironment &operator=(const TScopedEnvironment &) = delete;

private:
    const plat::TEnvironment *installed_ = nullptr;
    std::shared_ptr<const plat::TEnvironment> previous_;
};

// The process answers whether the application is active from a flag the test
// keeps (and outlives this scope).
class TScopedApplicationActive {
public:
    explicit TScopedApplicationActive(const bool &active)
        : scope_([&active](plat::TEnvironment &process) { process.ApplicationActive = [&active] { return active; }; })
    {
    }

private:
    TScopedEnvironment scope_;
};

} // namespace testsvc
