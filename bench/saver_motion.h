#pragma once

// The motion the saver gives the text with effect 6: all three axes, the low zoom range. Every
// frame benchmark drives its control with this one, so that their figures compare.
struct Motion {
    double angleX = 0, angleY = 0, angleZ = 0, positionZ = -4, zoomStep = -0.3;
    void step() {
        angleX += 5.1;
        angleY += 5.1;
        angleZ += 5.1;
        if (positionZ < -8) zoomStep = 0.3;
        if (positionZ > -4) zoomStep = -0.3;
        positionZ += zoomStep;
    }
};
