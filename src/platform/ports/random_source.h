#pragma once

namespace tavro {

// Uniform pseudo-random numbers in [0, 1). Seeded once per process by its implementation.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
};

}  // namespace tavro
