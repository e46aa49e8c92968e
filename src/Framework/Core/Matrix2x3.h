#pragma once
// 2-D affine transform of the element tree and the compositions. A point is a
// row vector multiplied from the left: x' = x*a + y*c + tx, y' = x*b + y*d + ty.
// Every operation right-multiplies, so the transform already held applies first.
struct hgeQuad;

struct Matrix2x3
{
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    Matrix2x3() = default;
    Matrix2x3(float ma, float mb, float mc, float md, float mtx, float mty)
        : a(ma), b(mb), c(mc), d(md), tx(mtx), ty(mty)
    {
    }

    void SetIdentity();
    // this = this x m: this transform first, then m.
    void Multiply(const Matrix2x3& m);
    // Positive angles turn clockwise on the y-down screen.
    void Rotate(float angle);
    void Scale(float sx, float sy);
    void Translate(float x, float y);

    // Maps x and y of the four vertices; z, colour and texture coordinates stay.
    void TransformQuad(hgeQuad& quad) const;
    void TransformPoint(float& x, float& y) const;
};
