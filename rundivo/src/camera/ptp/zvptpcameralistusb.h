#pragma once

class ZvPtpCameraControlUsb;

// Appends a camera to the list and removes it again when its device leaves.
void zvPtpAddCamera(ZvPtpCameraControlUsb *camera);
// A PTP camera's device left: the camera leaves the list, its session closes and it is deleted
// once no wait of it runs.
void zvPtpRemoveCamera(ZvPtpCameraControlUsb *camera);
// Stops the USB watcher and every PTP camera's worker threads; done before the application
// object goes.
void zvPtpShutdownAll();
