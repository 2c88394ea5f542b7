#pragma once

#include <string_view>

namespace tavro {

// A short line drawn small in the bottom left corner over the show, such as the frame rate a
// host asks for; empty draws nothing.
class CornerLabel {
public:
    virtual ~CornerLabel() = default;
    virtual void setCornerText(std::string_view text) = 0;
};

}  // namespace tavro
