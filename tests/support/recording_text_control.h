#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ports/text_control.h"

namespace tavro::testing {

// One access to the text control, in the order it was made.
struct PropertyAccess {
    enum class Kind { Read, Write };
    Kind kind;
    std::string name;
    PropertyValue value;  // what was written, or what the read gave (unchanged on a failed read)
    bool succeeded;

    bool isRead() const { return kind == Kind::Read; }
    bool isWrite() const { return kind == Kind::Write; }
};

// A 3D text control that keeps its properties in memory and records every access.
//
// It honours the control's contract: a read gives the last value written (or the property's
// start value), numeric writes take int32 or double and are kept in the property's own kind,
// a value of the wrong kind or an unknown name fails and changes nothing. It can also be told
// to fail the Nth access from now, or every access to one property.
class RecordingTextControl : public TextControl {
public:
    enum class Which { Any, Read, Write };

    RecordingTextControl() {
        using namespace property;
        for (auto name : {PositionZ, AngleX, AngleY, AngleZ}) add(name, 0.0);
        for (auto name : {BackgroundColor, TextColor, Height, Width, Left, Top, ZOrder})
            add(name, std::int32_t{0});
        add(Text, std::string{});
        add(AutoMotion, true);
        add(Visible, false);
    }

    bool read(std::string_view name, PropertyValue& value) override {
        Slot* slot = find(name);
        const bool ok = slot != nullptr && !failsNow(name, Which::Read);
        if (ok) value = slot->value;
        log_.push_back({PropertyAccess::Kind::Read, std::string(name), value, ok});
        return ok;
    }

    bool write(std::string_view name, const PropertyValue& value) override {
        Slot* slot = find(name);
        std::optional<PropertyValue> converted;
        if (slot != nullptr) converted = convert(value, slot->value);
        const bool ok = converted.has_value() && !failsNow(name, Which::Write);
        if (ok) slot->value = *converted;
        log_.push_back({PropertyAccess::Kind::Write, std::string(name), value, ok});
        return ok;
    }

    // Sets a property without recording an access, as the control's own start value.
    void preset(std::string_view name, const PropertyValue& value) {
        Slot* slot = find(name);
        if (slot == nullptr) throw std::invalid_argument("unknown property " + std::string(name));
        auto converted = convert(value, slot->value);
        if (!converted) throw std::invalid_argument("wrong kind for " + std::string(name));
        slot->value = *converted;
    }

    // The n-th access from now on (1 = the next one) fails; 0 switches this off.
    void failAtAccess(std::size_t n) { failCountdown_ = n; }
    // Every access of the given kind to this property fails until cleared.
    void failProperty(std::string_view name, Which which = Which::Any) {
        failingName_ = std::string(name);
        failingWhich_ = which;
    }
    void clearFailures() {
        failCountdown_ = 0;
        failingName_.reset();
    }

    const std::vector<PropertyAccess>& accesses() const { return log_; }
    void clearLog() { log_.clear(); }

    // The property's present value.
    const PropertyValue& value(std::string_view name) const {
        for (const auto& slot : slots_)
            if (slot.name == name) return slot.value;
        throw std::invalid_argument("unknown property " + std::string(name));
    }
    double number(std::string_view name) const {
        const auto& v = value(name);
        if (auto d = std::get_if<double>(&v)) return *d;
        return std::get<std::int32_t>(v);
    }
    std::int32_t integer(std::string_view name) const { return std::get<std::int32_t>(value(name)); }
    const std::string& text() const { return std::get<std::string>(value(property::Text)); }

    // The values successfully written to one property, oldest first.
    std::vector<PropertyValue> writesTo(std::string_view name) const {
        std::vector<PropertyValue> values;
        for (const auto& access : log_)
            if (access.isWrite() && access.succeeded && access.name == name) values.push_back(access.value);
        return values;
    }
    // The names of every access, in order, as "r:Name" or "w:Name".
    std::vector<std::string> trace() const {
        std::vector<std::string> lines;
        for (const auto& access : log_) lines.push_back((access.isRead() ? "r:" : "w:") + access.name);
        return lines;
    }

private:
    struct Slot {
        std::string name;
        PropertyValue value;
    };

    void add(std::string_view name, PropertyValue start) { slots_.push_back({std::string(name), std::move(start)}); }

    Slot* find(std::string_view name) {
        for (auto& slot : slots_)
            if (slot.name == name) return &slot;
        return nullptr;
    }

    // The written value in the kind the property holds, or nothing when the kinds do not fit.
    static std::optional<PropertyValue> convert(const PropertyValue& written, const PropertyValue& held) {
        const double* asDouble = std::get_if<double>(&written);
        const std::int32_t* asInt = std::get_if<std::int32_t>(&written);
        if (std::holds_alternative<double>(held)) {
            if (asDouble) return *asDouble;
            if (asInt) return static_cast<double>(*asInt);
            return std::nullopt;
        }
        if (std::holds_alternative<std::int32_t>(held)) {
            if (asInt) return *asInt;
            if (asDouble) return static_cast<std::int32_t>(*asDouble);
            return std::nullopt;
        }
        if (written.index() == held.index()) return written;
        return std::nullopt;
    }

    bool failsNow(std::string_view name, Which which) {
        bool fail = false;
        if (failCountdown_ > 0 && --failCountdown_ == 0) fail = true;
        if (failingName_ && *failingName_ == name && (failingWhich_ == Which::Any || failingWhich_ == which))
            fail = true;
        return fail;
    }

    std::vector<Slot> slots_;
    std::vector<PropertyAccess> log_;
    std::size_t failCountdown_ = 0;
    std::optional<std::string> failingName_;
    Which failingWhich_ = Which::Any;
};

}  // namespace tavro::testing
