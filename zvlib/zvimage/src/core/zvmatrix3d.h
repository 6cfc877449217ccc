#pragma once

// 3 x 3 matrix of nine values in storage order m[0] .. m[8]; identity by default.
// The image transformation maps (x, y) to (m[0]x + m[3]y + m[6], m[1]x + m[4]y + m[7]).
template <typename T> class ZvMatrix3d
{
public:
    ZvMatrix3d() { setIdentity(); }
    ZvMatrix3d(T a0, T a1, T a2, T a3, T a4, T a5, T a6, T a7, T a8)
        : m{ a0, a1, a2, a3, a4, a5, a6, a7, a8 }
    {
    }

    void setIdentity()
    {
        for (int i = 0; i < 9; ++i)
            m[i] = (i % 4 == 0) ? T(1) : T(0);
    }

    T &operator[](int i) { return m[i]; }
    const T &operator[](int i) const { return m[i]; }

    T m[9];
};
