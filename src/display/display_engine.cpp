/*
 * Binds the engine to what it drives and holds the property helpers that its other methods share.
 * The constructor stores references, so the records, control, timers and services in the parts
 * must outlive the engine.
 */
#include "display/display_engine.h"

namespace tavro {

DisplayEngine::DisplayEngine(DisplayEngineParts parts)
    : settings_(parts.settings),
      state_(parts.state),
      control_(parts.control),
      tmrText_(parts.tmrText),
      tmrColor_(parts.tmrColor),
      trmReduce_(parts.trmReduce),
      resolution_(parts.resolution),
      screen_(parts.screen),
      clock_(parts.clock),
      timeOfDay_(parts.timeOfDay),
      random_(parts.random) {}

// Accepts a double or a 32-bit integer; a refused read or another type gives false and leaves
// `number` untouched.
bool DisplayEngine::readNumber(std::string_view name, double& number) {
    PropertyValue value;
    if (!control_.read(name, value)) return false;
    if (const double* asDouble = std::get_if<double>(&value)) {
        number = *asDouble;
        return true;
    }
    if (const std::int32_t* asInt = std::get_if<std::int32_t>(&value)) {
        number = *asInt;
        return true;
    }
    return false;
}

bool DisplayEngine::writeTextColour() {
    return control_.write(property::TextColor, PropertyValue{state_.textColour});
}

}  // namespace tavro
