/* A fake video input for the system camera tests: a GStreamer device provider that offers two
 * "Video/Source" devices, one giving JPEG and one giving raw YUY2, each a videotestsrc at fixed
 * caps. ZV_FAKE_VIDEO_FAIL_AFTER=N makes every device fail after N frames; ZV_FAKE_VIDEO_SILENT=1
 * makes them send no frame at all, without an error or an end; ZV_FAKE_VIDEO_CREATE_DELAY_MS=N
 * makes the making of a device's source take that long, as a slow driver's open does. */
/* The plug-in descriptor names its source package. */
#define PACKAGE "rundivo-tests"

#include <gst/gst.h>

#include <stdlib.h>

typedef struct
{
    GstDevice parent;
    gboolean jpeg;
} ZvFakeDevice;

typedef struct
{
    GstDeviceClass parent_class;
} ZvFakeDeviceClass;

typedef struct
{
    GstDeviceProvider parent;
} ZvFakeProvider;

typedef struct
{
    GstDeviceProviderClass parent_class;
} ZvFakeProviderClass;

GType zv_fake_device_get_type(void);
GType zv_fake_provider_get_type(void);
G_DEFINE_TYPE(ZvFakeDevice, zv_fake_device, GST_TYPE_DEVICE)
G_DEFINE_TYPE(ZvFakeProvider, zv_fake_provider, GST_TYPE_DEVICE_PROVIDER)

static const char jpegCaps[] = "image/jpeg, width=(int)320, height=(int)240, framerate=(fraction)15/1; "
                               "image/jpeg, width=(int)640, height=(int)480, framerate=(fraction)15/1";
static const char rawCaps[] = "video/x-raw, format=(string)YUY2, width=(int)320, height=(int)240, "
                              "framerate=(fraction)15/1";
/* What each device sends, in the pipeline syntax: the JPEG device its larger format, the one a
 * camera should choose. */
static const char jpegSource[] = "video/x-raw,format=I420,width=640,height=480,framerate=15/1 ! jpegenc";
static const char rawSource[] = "video/x-raw,format=YUY2,width=320,height=240,framerate=15/1";

static GstElement *zv_fake_device_create_element(GstDevice *device, const gchar *name)
{
    ZvFakeDevice *self = (ZvFakeDevice *)device;
    const char *failAfter = g_getenv("ZV_FAKE_VIDEO_FAIL_AFTER");
    const char *createDelay = g_getenv("ZV_FAKE_VIDEO_CREATE_DELAY_MS");
    if (createDelay && atoi(createDelay) > 0)
        g_usleep((gulong)atoi(createDelay) * 1000);
    GString *description = g_string_new("videotestsrc is-live=true pattern=smpte ! ");
    g_string_append(description, self->jpeg ? jpegSource : rawSource);
    if (g_getenv("ZV_FAKE_VIDEO_SILENT"))
        g_string_append(description, " ! valve drop=true");
    /* Caps only filter a link: an element ends the description. */
    g_string_append(description, " ! identity");
    if (failAfter && atoi(failAfter) > 0)
        g_string_append_printf(description, " error-after=%d", atoi(failAfter));
    GError *error = NULL;
    GstElement *bin = gst_parse_bin_from_description(description->str, TRUE, &error);
    g_string_free(description, TRUE);
    if (!bin) {
        g_clear_error(&error);
        return NULL;
    }
    if (name)
        gst_element_set_name(bin, name);
    return bin;
}

static void zv_fake_device_class_init(ZvFakeDeviceClass *klass)
{
    GST_DEVICE_CLASS(klass)->create_element = zv_fake_device_create_element;
}

static void zv_fake_device_init(ZvFakeDevice *self) { self->jpeg = FALSE; }

static GstDevice *zv_fake_device_new(const char *name, const char *path, const char *caps, gboolean jpeg)
{
    GstCaps *deviceCaps = gst_caps_from_string(caps);
    GstStructure *properties = gst_structure_new("zvfake-device", "device.path", G_TYPE_STRING, path, NULL);
    ZvFakeDevice *device = g_object_new(zv_fake_device_get_type(), "display-name", name, "device-class", "Video/Source",
                                        "caps", deviceCaps, "properties", properties, NULL);
    device->jpeg = jpeg;
    gst_caps_unref(deviceCaps);
    gst_structure_free(properties);
    return GST_DEVICE(device);
}

static GList *zv_fake_provider_probe(GstDeviceProvider *provider)
{
    (void)provider;
    GList *devices = NULL;
    devices =
        g_list_append(devices, zv_fake_device_new("Rundivo Fake JPEG Camera", "/dev/zvfake-jpeg", jpegCaps, TRUE));
    devices = g_list_append(devices, zv_fake_device_new("Rundivo Fake Raw Camera", "/dev/zvfake-raw", rawCaps, FALSE));
    return devices;
}

static void zv_fake_provider_class_init(ZvFakeProviderClass *klass)
{
    GstDeviceProviderClass *providerClass = GST_DEVICE_PROVIDER_CLASS(klass);
    providerClass->probe = zv_fake_provider_probe;
    gst_device_provider_class_set_static_metadata(providerClass, "Rundivo fake video input", "Video/Source",
                                                  "Test video inputs made of videotestsrc", "Rundivo");
}

static void zv_fake_provider_init(ZvFakeProvider *self) { (void)self; }

static gboolean plugin_init(GstPlugin *plugin)
{
    return gst_device_provider_register(plugin, "zvfakevideoprovider", GST_RANK_PRIMARY, zv_fake_provider_get_type());
}

GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, zvfakevideoinput, "Fake video inputs for the tests",
                  plugin_init, "1.0", "LGPL", "rundivo-tests", "https://rundivo.invalid/")
