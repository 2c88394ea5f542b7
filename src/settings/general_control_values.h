#pragma once

#include <cstdint>
#include <string>

namespace tavro {

// What the General tab shows for the two intervals at the moment of a save. The counts and units
// are not fields of SaverSettings: the dialog's controls hold them, and the store writes them
// exactly as shown. The dialog implements this over its widgets; tests use a plain struct.
class GeneralControlValues {
public:
    virtual ~GeneralControlValues() = default;
    virtual std::string textCountText() const = 0;      // txtChgText
    virtual std::int16_t textUnitIndex() const = 0;     // cboChgText's selected index
    virtual std::string colourCountText() const = 0;    // txtChgCol
    virtual std::int16_t colourUnitIndex() const = 0;   // cboChgColor's selected index
};

}  // namespace tavro
