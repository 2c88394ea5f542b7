/*
 * Vector and matrix arithmetic for placing and projecting 3D geometry. Points are column vectors,
 * so a product applies its right factor first, and translate, rotate and scale each change the
 * matrix as if multiplied on its right. map then applies the result to points and normalMatrix
 * derives the matrix for normals.
 */
#include "text3d/gl_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavro {

// Works per component, so the result may equal neither input: (1, 5, 0) and (2, 3, 0) give (1, 3,
// 0).
Vec3 Min(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vec3 Max(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 product;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.at(row, k) * b.at(k, column);
            product.at(row, column) = sum;
        }
    }
    return product;
}

Mat4 Mat4::Perspective(float tanHalfFovY, float aspect, float nearPlane, float farPlane) {
    Mat4 p;
    // The planes must differ, and the tangent and aspect must not be 0. With planes 1 and 3, z =
    // -1 maps to depth -1 and z = -3 to 3 / 3 = 1, since w becomes -z.
    const float cotangent = 1.0f / tanHalfFovY;
    const float depth = farPlane - nearPlane;
    p.at(0, 0) = cotangent / aspect;
    p.at(1, 1) = cotangent;
    p.at(2, 2) = -(nearPlane + farPlane) / depth;
    p.at(2, 3) = -2.0f * nearPlane * farPlane / depth;
    p.at(3, 2) = -1.0f;
    p.at(3, 3) = 0.0f;
    return p;
}

Mat4 Mat4::PlaneMap(float scaleX, float scaleY, float shiftX, float shiftY) {
    Mat4 p;
    p.at(0, 0) = scaleX;
    p.at(1, 1) = scaleY;
    // In the last column the shift is multiplied by w, so it survives the later division: scale
    // 0.5 and shift 0.5 take -1..1 to 0..1.
    p.at(0, 3) = shiftX;
    p.at(1, 3) = shiftY;
    return p;
}

void Mat4::translate(float x, float y, float z) {
    // Includes the w row, so it also holds for a matrix with a projection in it.
    for (int row = 0; row < 4; ++row) at(row, 3) += at(row, 0) * x + at(row, 1) * y + at(row, 2) * z;
}

void Mat4::rotate(float degrees, float x, float y, float z) {
    // The axis must have length 1, or the result also distorts. A turn of 90 degrees about +z
    // takes +x to +y.
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians), t = 1 - c;
    Mat4 r;
    r.at(0, 0) = t * x * x + c;
    r.at(0, 1) = t * x * y - s * z;
    r.at(0, 2) = t * x * z + s * y;
    r.at(1, 0) = t * x * y + s * z;
    r.at(1, 1) = t * y * y + c;
    r.at(1, 2) = t * y * z - s * x;
    r.at(2, 0) = t * x * z - s * y;
    r.at(2, 1) = t * y * z + s * x;
    r.at(2, 2) = t * z * z + c;
    *this = *this * r;
}

void Mat4::scale(float factor) {
    for (int row = 0; row < 4; ++row) {
        // The last column stays, so an earlier translation is not scaled: translate by 4, then
        // scale by 2, takes x = 1 to 6.
        for (int column = 0; column < 3; ++column) at(row, column) *= factor;
    }
}

Vec3 Mat4::map(Vec3 p) const {
    const float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    const float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    const float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    const float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    // Without a projection w is exactly 1 and the division is skipped. Points with w = 0 must not
    // be passed.
    if (w == 1.0f) return {x, y, z};
    return {x / w, y / w, z / w};
}

Mat3 Mat4::normalMatrix() const {
    // Cofactors of the upper 3 x 3 over its determinant: the inverse, transposed.
    const auto a = [this](int row, int column) { return static_cast<double>(at(row, column)); };
    const double c00 = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
    const double c01 = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2);
    const double c02 = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
    const double determinant = a(0, 0) * c00 + a(0, 1) * c01 + a(0, 2) * c02;
    Mat3 normal;
    // A nearly flat matrix has no usable inverse, so the identity is returned; a uniform scale of
    // 1e-6 (determinant 1e-18) already ends here.
    if (std::abs(determinant) <= 1e-16) return normal;
    const double c10 = a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2);
    const double c11 = a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0);
    const double c12 = a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1);
    const double c20 = a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1);
    const double c21 = a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2);
    const double c22 = a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0);
    const double cofactors[3][3] = {{c00, c01, c02}, {c10, c11, c12}, {c20, c21, c22}};
    // The inverse transpose's element (row, column) is cofactor (row, column) / determinant.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Normals don't keep unit length: a uniform scale of 2 gives 4 / 8 = 0.5 on the
            // diagonal.
            normal.m[column * 3 + row] = static_cast<float>(cofactors[row][column] / determinant);
        }
    }
    return normal;
}

}  // namespace tavro
