#pragma once

// GLSL that both desktop OpenGL 2.1 and OpenGL ES 2 accept (Qt defines the precision qualifiers
// away on the desktop), so that it runs on Mesa's software renderer as well as on hardware.
namespace tavro::shaders {

inline constexpr const char* kTextVertex = R"(
attribute highp vec3 position;
attribute mediump vec3 normal;
uniform highp mat4 modelView;
uniform highp mat4 projection;
uniform mediump mat3 normalMatrix;
varying mediump vec3 viewNormal;
varying highp vec3 viewPosition;
varying mediump float capShare;

void main() {
    capShare = abs(normal.z);
    highp vec4 p = modelView * vec4(position, 1.0);
    viewPosition = p.xyz;
    viewNormal = normalMatrix * normal;
    gl_Position = projection * p;
}
)";

// Ambient, diffuse and a specular highlight from a light that sits with the viewer, a little above
// and to the left. Faces turned towards the viewer reach the full text colour (white stays white).
// The extruded sides are a darker finish than the caps, so that a side never melts into the front
// even where both face the light alike. The highlight is tinted with the text colour, which keeps
// a saturated hue saturated.
inline constexpr const char* kTextFragment = R"(
uniform mediump vec3 baseColour;
varying mediump vec3 viewNormal;
varying highp vec3 viewPosition;
varying mediump float capShare;

void main() {
    const mediump vec3 toLight = vec3(-0.2017, 0.2824, 0.9379);
    mediump vec3 n = normalize(viewNormal);
    mediump vec3 toEye = normalize(-viewPosition);
    mediump float diffuse = max(dot(n, toLight), 0.0);
    mediump vec3 halfway = normalize(toLight + toEye);
    mediump float highlight = diffuse > 0.0 ? pow(max(dot(n, halfway), 0.0), 48.0) : 0.0;
    mediump vec3 shine = mix(baseColour, vec3(1.0), 0.45);
    mediump float finish = mix(0.62, 1.0, capShare * capShare);
    mediump vec3 colour = baseColour * (finish * min(0.25 + diffuse, 1.0)) + shine * (0.4 * highlight);
    gl_FragColor = vec4(min(colour, vec3(1.0)), 1.0);
}
)";

}  // namespace tavro::shaders
