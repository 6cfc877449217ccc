#pragma once

#include "geometry/zvvector3d.h"

#include <QSharedPointer>
#include <QString>

// A geographic position on a sphere of radius 6371 km. Distances are in kilometres
// (pointFromCurrent takes metres), angles in degrees. An altitude of -10000 m or less
// means "no altitude".
class ZvLocation
{
public:
    ZvLocation() = default;
    ZvLocation(double latitude, double longitude, double altitude = kNoAltitude)
        : m_latitude(latitude)
        , m_longitude(longitude)
        , m_altitude(altitude)
    {
    }

    static constexpr double kNoAltitude = -10000.0;

    double latitude() const { return m_latitude; }
    void setLatitude(double value) { m_latitude = value; }
    double longitude() const { return m_longitude; }
    void setLongitude(double value) { m_longitude = value; }
    double altitude() const { return m_altitude; }
    void setAltitude(double value) { m_altitude = value; }
    void setLatLng(double latitude, double longitude, double altitude);

    QString latitudeStr() const;
    QString longitudeStr() const;

    ZvVector3d asZvVector3d() const;

    double distance(const ZvLocation &other) const;
    double distance(const ZvLocation *other) const { return distance(*other); }
    double distance(const QSharedPointer<ZvLocation> &other) const { return distance(*other); }
    double distanceWithAltitude(const ZvLocation &other) const;

    double bearing(const ZvLocation &other) const;
    double bearing(const ZvLocation *other) const { return bearing(*other); }
    double bearing(const QSharedPointer<ZvLocation> &other) const { return bearing(*other); }
    double heading(const ZvLocation *other) const;

    // The location reached after distance metres on the initial bearing (degrees).
    ZvLocation pointFromCurrent(double distance, double bearing) const;

    bool operator==(const ZvLocation &other) const
    {
        return m_altitude == other.m_altitude && m_latitude == other.m_latitude && m_longitude == other.m_longitude;
    }
    bool operator!=(const ZvLocation &other) const { return !(*this == other); }

private:
    double m_latitude = 0.0;
    double m_longitude = 0.0;
    double m_altitude = kNoAltitude;
};
