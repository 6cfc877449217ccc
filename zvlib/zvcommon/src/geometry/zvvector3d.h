#pragma once

// A point or direction in space.
class ZvVector3d
{
public:
    ZvVector3d() = default;
    ZvVector3d(double x, double y, double z)
        : x(x)
        , y(y)
        , z(z)
    {
    }

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};
