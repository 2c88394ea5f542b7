#pragma once

// GLSL that both desktop OpenGL 2.1 and OpenGL ES 2 accept (the renderer defines the precision
// qualifiers away on the desktop), so that it runs on Mesa's software renderer as well as on hardware.
namespace tavro::shaders {

// Ambient, diffuse and a specular highlight from a light that sits with the viewer, a little above
// and to the left. Faces turned towards the viewer reach the full text colour (white stays white).
// The extruded sides are a darker finish than the caps, so that a side never melts into the front
// even where both face the light alike. The highlight is tinted with the text colour, which keeps
// a saturated hue saturated.
//
// The light and the viewer are taken as far away, so a flat face has one colour and the lighting
// can be worked out per vertex: the pixels only interpolate it, which keeps a software renderer's
// per-pixel work to a minimum.
inline constexpr const char* kTextVertex = R"(
attribute highp vec3 position;
attribute mediump vec3 normal;
uniform highp mat4 modelViewProjection;
uniform mediump mat3 normalMatrix;
uniform mediump vec3 baseColour;
varying lowp vec3 colour;

void main() {
    const mediump vec3 toLight = vec3(-0.2017, 0.2824, 0.9379);
    const mediump vec3 halfway = vec3(-0.1025, 0.1434, 0.9843);
    mediump vec3 n = normalize(normalMatrix * normal);
    mediump float diffuse = max(dot(n, toLight), 0.0);
    mediump float highlight = diffuse > 0.0 ? pow(max(dot(n, halfway), 0.0), 48.0) : 0.0;
    mediump float finish = mix(0.62, 1.0, normal.z * normal.z);
    mediump vec3 shine = mix(baseColour, vec3(1.0), 0.45);
    colour = min(baseColour * (finish * min(0.25 + diffuse, 1.0)) + shine * (0.4 * highlight), vec3(1.0));
    gl_Position = modelViewProjection * vec4(position, 1.0);
}
)";

inline constexpr const char* kTextFragment = R"(
varying lowp vec3 colour;

void main() {
    gl_FragColor = vec4(colour, 1.0);
}
)";

}  // namespace tavro::shaders
