/*
 * Works out distances, directions and target points on the sphere from positions held in degrees.
 * The methods convert to radians on entry and, where they return an angle, back to degrees on
 * exit. distanceWithAltitude builds on the surface distance, and the other calculations read the
 * stored coordinates without changing them.
 */
#include "geometry/zvlocation.h"

#include <cmath>

namespace {
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;
constexpr double kEarthRadiusKm = 6371.0;
constexpr double kPi = 3.14159265358979323846;
} // namespace

void ZvLocation::setLatLng(double latitude, double longitude, double altitude)
{
    m_latitude = latitude;
    m_longitude = longitude;
    m_altitude = altitude;
}

QString ZvLocation::latitudeStr() const { return QString::number(m_latitude, 'f', 8); }

QString ZvLocation::longitudeStr() const { return QString::number(m_longitude, 'f', 8); }

ZvVector3d ZvLocation::asZvVector3d() const
{
    const double phi = m_latitude * kDegToRad;
    const double lambda = m_longitude * kDegToRad;
    return ZvVector3d(-kEarthRadiusKm * std::sin(phi) * std::cos(lambda), kEarthRadiusKm * std::sin(lambda),
                      -kEarthRadiusKm * std::cos(phi) * std::cos(lambda));
}

double ZvLocation::distance(const ZvLocation &other) const
{
    const double phi1 = m_latitude * kDegToRad;
    const double phi2 = other.m_latitude * kDegToRad;
    const double dPhi = phi2 - phi1;
    const double dLambda = (other.m_longitude - m_longitude) * kDegToRad;
    const double sinPhi = std::sin(dPhi / 2);
    const double sinLambda = std::sin(dLambda / 2);
    // Haversine formula: a is the squared sine of half the central angle, which keeps its
    // precision for close points. Squaring also makes the date line harmless: 179 and -179 degrees
    // count as 2 degrees apart. One degree along a meridian gives about 111.19 km.
    const double a = sinPhi * sinPhi + std::cos(phi1) * std::cos(phi2) * sinLambda * sinLambda;
    const double c = 2 * std::atan2(std::sqrt(a), std::sqrt(1 - a));
    return kEarthRadiusKm * c;
}

double ZvLocation::distanceWithAltitude(const ZvLocation &other) const
{
    const double d = distance(other);
    // One missing altitude is enough to fall back to the surface distance.
    if (m_altitude <= kNoAltitude || other.m_altitude <= kNoAltitude)
        return d;
    // The height difference needs a straight line as its partner, so the arc becomes a chord.
    // Altitudes are in metres: 500 and 2500 at the same coordinates give a chord of 0, a height of
    // 2 and a result of 2 km.
    const double chord = 2 * kEarthRadiusKm * std::sin(d / 2 / kEarthRadiusKm);
    const double height = std::fabs(m_altitude - other.m_altitude) / 1000.0;
    return std::sqrt(chord * chord + height * height);
}

double ZvLocation::bearing(const ZvLocation &other) const
{
    const double phi1 = m_latitude * kDegToRad;
    const double phi2 = other.m_latitude * kDegToRad;
    const double dLambda = (other.m_longitude - m_longitude) * kDegToRad;
    const double y = std::sin(dLambda) * std::cos(phi2);
    const double x = std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLambda);
    // The result lies between -180 and 180, with 0 for north and 90 for east; due west along the
    // equator comes out as -90, not 270.
    return std::atan2(y, x) * kRadToDeg;
}

double ZvLocation::heading(const ZvLocation *other) const
{
    const ZvVector3d p1 = asZvVector3d();
    const ZvVector3d p2 = other->asZvVector3d();
    double cosYaw = 1.0;
    double sinYaw = 0.0;
    double pitch = 0.0;
    if (p1.x != 0.0 || p1.y != 0.0 || p1.z != 0.0) {
        const double yaw = std::atan2(p1.x, p1.z) + kPi;
        cosYaw = std::cos(yaw);
        sinYaw = std::sin(yaw);
        pitch = std::atan2(p1.y, std::sqrt(p1.x * p1.x + p1.z * p1.z));
    }
    const double a = p2.z * cosYaw + p2.x * sinYaw;
    const double b = p2.x * cosYaw - p2.z * sinYaw;
    return std::atan2(a * std::sin(pitch) + p2.y * std::cos(pitch), -b) * kRadToDeg;
}

ZvLocation ZvLocation::pointFromCurrent(double distance, double bearing) const
{
    // Metres become an angle at the centre of the sphere: 111195 m is about one degree, so bearing
    // 0 leads from latitude 10 to about 11.
    const double delta = distance / (kEarthRadiusKm * 1000.0);
    const double theta = bearing * kDegToRad;
    const double phi1 = m_latitude * kDegToRad;
    const double lambda1 = m_longitude * kDegToRad;
    const double phi2 =
        std::asin(std::sin(phi1) * std::cos(delta) + std::cos(phi1) * std::sin(delta) * std::cos(theta));
    const double lambda2 = lambda1 + std::atan2(std::sin(theta) * std::sin(delta) * std::cos(phi1),
                                                std::cos(delta) - std::sin(phi1) * std::sin(phi2));
    // The longitude is not wrapped: one degree east of 179.5 on the equator gives 180.5. The
    // altitude lies below kNoAltitude and so counts as none, yet operator== tells it apart from
    // the default.
    return ZvLocation(phi2 * kRadToDeg, lambda2 * kRadToDeg, -1000000.0);
}
