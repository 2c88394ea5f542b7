#pragma once

namespace tavro {

// The display engine's part in the show; its failures land in DisplayState::setupFailed.
class SaverDisplay {
public:
    virtual ~SaverDisplay() = default;
    virtual void setUpDisplay() = 0;
    virtual void animateFrame() = 0;
};

}  // namespace tavro
