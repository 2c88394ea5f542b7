#pragma once

#include "platform/ports/random_source.h"

namespace tavro {

// Uniform numbers in [0, 1) from one generator per process, seeded once on first use. Every
// instance draws from the same sequence, so making a new source never repeats earlier draws.
class ProcessRandomSource : public RandomSource {
public:
    double next() override;
};

}  // namespace tavro
