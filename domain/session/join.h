// Waiting for several callbacks: operations started side by side report once, after the last one.
#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "domain/session/failure.h"

namespace calmora::domain {

// A function that runs `then` once it has itself been called `count` times, by whoever holds a copy.
inline std::function<void()> afterCalls(int count, std::function<void()> then) {
    struct State {
        int left;
        std::function<void()> then;
    };
    auto state = std::make_shared<State>(State{count, std::move(then)});
    return [state] {
        if (--state->left == 0)
            std::exchange(state->then, nullptr)();
    };
}

// One callback for `count` operations that each end in a Result<Done>: `done` hears once, after
// the last of them, with the first failure if there was one.
inline Callback<Done> joinDone(int count, Callback<Done> done) {
    auto first = std::make_shared<std::optional<Failure>>();
    auto settle = afterCalls(count, [first, done = std::move(done)] {
        if (*first)
            done(std::unexpected(**first));
        else
            done(Done{});
    });
    return [first, settle](Result<Done> r) {
        if (!r && !*first)
            *first = std::move(r.error());
        settle();
    };
}

} // namespace calmora::domain
