#pragma once

// The back-ends' list updates: each finds its cameras and appends new ones to cameraList.
// They live beside their back-ends.
void updateUsbCameraList();
void updateCanonCameraList();
void updateQtCameraList();
void updateSonyCameraList();
