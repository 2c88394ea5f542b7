#include "platform/portable/process_random_source.h"

#include <random>

namespace tavro {
namespace {

std::mt19937& ProcessGenerator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

}  // namespace

double ProcessRandomSource::next() {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    double value = unit(ProcessGenerator());
    // Some standard libraries can round a draw up to the upper bound itself.
    while (value >= 1.0) {
        value = unit(ProcessGenerator());
    }
    return value;
}

}  // namespace tavro
