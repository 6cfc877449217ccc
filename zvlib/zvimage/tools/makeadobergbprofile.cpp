// Writes the Adobe RGB (1998) display profile embedded as
// ":/resources/AdobeRGB1998.icc". Run once; the output is committed.
//
//   g++ -O2 makeadobergbprofile.cpp $(pkg-config --cflags --libs lcms2) -o makeadobergbprofile
//   ./makeadobergbprofile ../resources/AdobeRGB1998.icc
#include <lcms2.h>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.icc>\n", argv[0]);
        return 2;
    }
    // D65 white, the published primaries and a pure power curve of 563/256.
    const cmsCIExyY white = { 0.3127, 0.3290, 1.0 };
    const cmsCIExyYTRIPLE primaries = { { 0.64, 0.33, 1.0 }, { 0.21, 0.71, 1.0 }, { 0.15, 0.06, 1.0 } };
    cmsToneCurve *curve = cmsBuildGamma(nullptr, 563.0 / 256.0);
    cmsToneCurve *curves[3] = { curve, curve, curve };
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    if (!profile)
        return 1;
    cmsSetProfileVersion(profile, 2.1);
    cmsSetDeviceClass(profile, cmsSigDisplayClass);
    // Version 2 profiles name the media white itself (D65), not the connection white.
    cmsCIEXYZ whiteXYZ;
    cmsxyY2XYZ(&whiteXYZ, &white);

    cmsMLU *description = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(description, "en", "US", "Adobe RGB (1998)");
    cmsMLU *copyright = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(copyright, "en", "US", "No copyright, use freely");
    const bool ok = cmsWriteTag(profile, cmsSigProfileDescriptionTag, description) &&
                    cmsWriteTag(profile, cmsSigMediaWhitePointTag, &whiteXYZ) &&
                    cmsWriteTag(profile, cmsSigCopyrightTag, copyright) && cmsSaveProfileToFile(profile, argv[1]);
    cmsMLUfree(description);
    cmsMLUfree(copyright);
    cmsCloseProfile(profile);
    return ok ? 0 : 1;
}
