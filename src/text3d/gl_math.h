#pragma once

#include <array>

namespace tavro {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator/(Vec3 a, float d) { return {a.x / d, a.y / d, a.z / d}; }
Vec3 Min(Vec3 a, Vec3 b);
Vec3 Max(Vec3 a, Vec3 b);

// A 3 x 3 matrix in OpenGL's column order, as glUniformMatrix3fv takes it.
struct Mat3 {
    std::array<float, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};
};

// A 4 x 4 matrix in OpenGL's column order (m[column * 4 + row]), as glUniformMatrix4fv takes
// it. Each transform multiplies on the right, so the last one given is applied to a point first.
class Mat4 {
public:
    Mat4() = default;   // the identity
    static Mat4 Perspective(float tanHalfFovY, float aspect, float nearPlane, float farPlane);
    // Scales x and y of clip space and moves them by that many w: a picture's normalised
    // coordinates mapped into a larger picture's, depth untouched.
    static Mat4 PlaneMap(float scaleX, float scaleY, float shiftX, float shiftY);

    void translate(float x, float y, float z);
    void rotate(float degrees, float x, float y, float z);   // about a unit axis
    void scale(float factor);

    // The point transformed, divided by w when w is not 1.
    Vec3 map(Vec3 point) const;
    // The inverse transpose of the upper 3 x 3: turns normals the way the matrix turns surfaces.
    Mat3 normalMatrix() const;
    const float* data() const { return m_.data(); }
    float at(int row, int column) const { return m_[column * 4 + row]; }

    friend Mat4 operator*(const Mat4& a, const Mat4& b);

private:
    float& at(int row, int column) { return m_[column * 4 + row]; }
    std::array<float, 16> m_{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

}  // namespace tavro
