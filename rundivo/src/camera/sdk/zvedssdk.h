#pragma once

#include <QtGlobal>

// Every object of the camera maker's SDK (camera list, camera, directory item, stream, live-view
// image) is an opaque reference to one of these; only the SDK behind ZvEdsSdk knows its shape.
struct __EdsObject;

// The numbers the SDK speaks: property ids, commands, events and error codes.
namespace ZvEds {
enum Error : quint32 {
    Ok = 0x00,
    InternalError = 0x02,
    NotSupported = 0x07,
    PropertyUnavailable = 0x50,
    InvalidParameter = 0x60,
    InvalidHandle = 0x61,
    InvalidPointer = 0x62,
    InvalidIndex = 0x63,
    DeviceNotFound = 0x80,
    DeviceBusy = 0x81,
    StreamIoError = 0xA0,
    PortDisconnected = 0xC1,
    SessionOpenError = 0x2003,
    ObjectNotReady = 0xA102,
};

enum Property : quint32 {
    PropBatteryLevel = 0x0008,
    PropSaveTo = 0x000B,
    PropBodySerial = 0x0015,
    PropImageQuality = 0x0100,
    PropWhiteBalance = 0x0106,
    PropExposureProgram = 0x0400,
    PropIsoSpeed = 0x0402,
    PropAperture = 0x0405,
    PropShutterSpeed = 0x0406,
    PropEvfOutputDevice = 0x0500,
};

// Values of PropSaveTo and the host bit of PropEvfOutputDevice.
enum : quint32 { SaveToCamera = 1, SaveToHost = 2, EvfOutputHost = 0x2 };

enum Command : quint32 {
    CmdTakePicture = 0x000,
    CmdExtendShutDownTimer = 0x001,
    CmdEvfAutoFocus = 0x102,
    CmdDriveLensEvf = 0x103,
};

// Lens steps of CmdDriveLensEvf: near by 1, 2, 3; far adds this bit.
enum : quint32 { LensFar = 0x8000 };

enum Event : quint32 {
    PropertyEventAll = 0x100,
    PropertyChanged = 0x101,
    PropertyDescChanged = 0x102,
    ObjectEventAll = 0x200,
    ObjectDirItemCreated = 0x204,
    ObjectDirItemRemoved = 0x205,
    ObjectDirItemRequestTransfer = 0x208,
    ObjectDirItemRequestTransferDT = 0x209,
    StateEventAll = 0x300,
    StateShutDown = 0x301,
    StateBusy = 0x304,
};

// Capacity of the SDK's fixed records.
enum : int { MaxDescValues = 128, TextSize = 256 };
} // namespace ZvEds

struct ZvEdsDeviceInfo
{
    char deviceDescription[ZvEds::TextSize];
};

struct ZvEdsPropertyDesc
{
    qint32 count;
    qint32 values[ZvEds::MaxDescValues];
};

struct ZvEdsDirectoryItemInfo
{
    quint64 size;
    char fileName[ZvEds::TextSize];
};

using ZvEdsObjectEventHandler = unsigned int (*)(unsigned int event, __EdsObject *object, void *context);
using ZvEdsPropertyEventHandler = unsigned int (*)(unsigned int event, unsigned int propertyId, unsigned int parameter,
                                                   void *context);
using ZvEdsStateEventHandler = unsigned int (*)(unsigned int event, unsigned int parameter, void *context);

// The camera maker's SDK as the camera back-end calls it: each function under the SDK's name,
// each answering an error code, 0 for success. Called on the GUI thread only; the SDK delivers
// its event callbacks there too, through queued calls.
class ZvEdsSdk
{
public:
    virtual ~ZvEdsSdk();

    // The one SDK of the process, chosen by the first call of choose(); null when there is none.
    static ZvEdsSdk *instance();
    // Chooses the SDK once (later calls keep the first choice) and initialises it.
    static ZvEdsSdk *choose();

    virtual quint32 EdsInitializeSDK() = 0;
    virtual quint32 EdsGetCameraList(__EdsObject **list) = 0;
    virtual quint32 EdsGetChildCount(__EdsObject *list, quint32 *count) = 0;
    virtual quint32 EdsGetChildAtIndex(__EdsObject *list, qint32 index, __EdsObject **child) = 0;
    // Gives a reference back; answers the references left on the object.
    virtual quint32 EdsRelease(__EdsObject *object) = 0;
    virtual quint32 EdsGetDeviceInfo(__EdsObject *camera, ZvEdsDeviceInfo *info) = 0;
    virtual quint32 EdsOpenSession(__EdsObject *camera) = 0;
    virtual quint32 EdsCloseSession(__EdsObject *camera) = 0;
    // A null handler removes the one registered.
    virtual quint32 EdsSetObjectEventHandler(__EdsObject *camera, quint32 event, ZvEdsObjectEventHandler handler,
                                             void *context) = 0;
    virtual quint32 EdsSetPropertyEventHandler(__EdsObject *camera, quint32 event, ZvEdsPropertyEventHandler handler,
                                               void *context) = 0;
    virtual quint32 EdsSetCameraStateEventHandler(__EdsObject *camera, quint32 event, ZvEdsStateEventHandler handler,
                                                  void *context) = 0;
    virtual quint32 EdsSendCommand(__EdsObject *camera, quint32 command, qint32 parameter) = 0;
    virtual quint32 EdsGetPropertyData(__EdsObject *camera, quint32 propertyId, qint32 param, quint32 size,
                                       void *data) = 0;
    virtual quint32 EdsSetPropertyData(__EdsObject *camera, quint32 propertyId, qint32 param, quint32 size,
                                       const void *data) = 0;
    virtual quint32 EdsGetPropertyDesc(__EdsObject *camera, quint32 propertyId, ZvEdsPropertyDesc *desc) = 0;
    virtual quint32 EdsGetDirectoryItemInfo(__EdsObject *item, ZvEdsDirectoryItemInfo *info) = 0;
    virtual quint32 EdsCreateMemoryStream(quint64 size, __EdsObject **stream) = 0;
    virtual quint32 EdsDownload(__EdsObject *item, quint64 size, __EdsObject *stream) = 0;
    virtual quint32 EdsDownloadComplete(__EdsObject *item) = 0;
    virtual quint32 EdsGetPointer(__EdsObject *stream, void **pointer) = 0;
    virtual quint32 EdsGetLength(__EdsObject *stream, quint64 *length) = 0;
    virtual quint32 EdsCreateEvfImageRef(__EdsObject *stream, __EdsObject **image) = 0;
    virtual quint32 EdsDownloadEvfImage(__EdsObject *camera, __EdsObject *image) = 0;
};
