#pragma once

#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include "platform/ports/random_source.h"

namespace tavro::testing {

// Gives the draws of a script in order. Running past its end throws, so that a test whose code
// draws more often than expected fails loudly instead of looping.
class ScriptedRandom : public RandomSource {
public:
    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<double> draws) : script_(draws) {}
    explicit ScriptedRandom(std::vector<double> draws) : script_(std::move(draws)) {}

    double next() override {
        if (position_ >= script_.size()) throw std::out_of_range("scripted random draws exhausted");
        return script_[position_++];
    }

    void append(std::initializer_list<double> draws) { script_.insert(script_.end(), draws); }
    // The draw that gives colour k (1 to 7) under k = floor(r * 7 + 1).
    static double forColour(int k) { return (k - 1 + 0.5) / 7.0; }

    std::size_t drawsTaken() const { return position_; }
    std::size_t drawsLeft() const { return script_.size() - position_; }

private:
    std::vector<double> script_;
    std::size_t position_ = 0;
};

}  // namespace tavro::testing
