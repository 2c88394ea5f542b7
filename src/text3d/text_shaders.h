#pragma once

// GLSL that both desktop OpenGL 2.1 and OpenGL ES 2 accept (the renderer defines the precision
// qualifiers away on the desktop), so that it runs on Mesa's software renderer as well as on hardware;
// and the same shading as ARB assembly programs, for desktop contexts that take them. The two
// must stay in step: the assembly follows the GLSL line by line, in the order Mesa evaluates it.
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
    // The 48th power by multiplying: the software renderer compiles this shader at the first
    // frame, and pow would cost it the code of an exponential and a logarithm.
    mediump float h = max(dot(n, halfway), 0.0);
    h = h * h * h;
    h *= h;
    h *= h;
    h *= h;
    h *= h;
    mediump float highlight = diffuse > 0.0 ? h : 0.0;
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

// kTextVertex step by step. The matrices come as columns (program.local[0..3] to clip space,
// [4..6] the normals' matrix) and multiply a vector the way GLSL's matrix product does, column by
// column; mix(a, b, t) is a * (1 - t) + b * t. The colour leaves through a texture coordinate,
// which is interpolated like a GLSL varying and, unlike the vertex colour, never clamped.
inline constexpr const char* kTextVertexAssembly = R"(!!ARBvp1.0
ATTRIB position = vertex.attrib[0];
ATTRIB normal = vertex.attrib[1];
PARAM toClip[4] = { program.local[0..3] };
PARAM normalMatrix[3] = { program.local[4..6] };
PARAM baseColour = program.local[7];
PARAM toLight = { -0.2017, 0.2824, 0.9379, 0.0 };
PARAM halfway = { -0.1025, 0.1434, 0.9843, 0.0 };
PARAM numbers = { 0.0, 1.0, 0.0, 0.25 };
PARAM mixes = { 0.62, 0.38, 0.55, 0.45 };
PARAM shineShare = { 0.4, 0.0, 0.0, 0.0 };
TEMP clip, n, light, finish, colour, shine;
MUL clip, toClip[0], position.x;
MAD clip, toClip[1], position.y, clip;
MAD clip, toClip[2], position.z, clip;
ADD result.position, clip, toClip[3];
MUL n.xyz, normalMatrix[0], normal.x;
MAD n.xyz, normalMatrix[1], normal.y, n;
MAD n.xyz, normalMatrix[2], normal.z, n;
DP3 light.w, n, n;
RSQ light.w, light.w;
MUL n.xyz, n, light.w;
DP3 light.x, n, toLight;
MAX light.x, light.x, numbers.x;
DP3 light.y, n, halfway;
MAX light.y, light.y, numbers.x;
MUL light.w, light.y, light.y;
MUL light.y, light.w, light.y;
MUL light.y, light.y, light.y;
MUL light.y, light.y, light.y;
MUL light.y, light.y, light.y;
MUL light.y, light.y, light.y;
SLT light.z, numbers.x, light.x;
MUL light.y, light.y, light.z;
MUL finish.x, normal.z, normal.z;
MAD finish.x, finish.x, mixes.y, mixes.x;
ADD finish.y, light.x, numbers.w;
MIN finish.y, finish.y, numbers.y;
MUL finish.x, finish.x, finish.y;
MAD shine.xyz, baseColour, mixes.z, mixes.w;
MUL light.y, shineShare.x, light.y;
MUL colour.xyz, baseColour, finish.x;
MAD colour.xyz, shine, light.y, colour;
MIN result.texcoord[0].xyz, colour, numbers.y;
MOV result.texcoord[0].w, numbers.y;
END
)";

inline constexpr const char* kTextFragmentAssembly = R"(!!ARBfp1.0
PARAM opaque = { 0.0, 0.0, 0.0, 1.0 };
MOV result.color.xyz, fragment.texcoord[0];
MOV result.color.w, opaque.w;
END
)";

}  // namespace tavro::shaders
