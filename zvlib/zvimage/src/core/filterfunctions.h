#pragma once

// One-dimensional reconstruction kernels for resampling, chosen by a FilterType.
// Kernels are not normalised; the resamplers divide by the sum of the weights used.

// Weight for a signed distance (source pixels); only the Blackman-windowed
// kernels read the support.
typedef float (*ZvImageFilterKernel)(float x, float support);

enum FilterType {
    FilterBox = 1,
    FilterTriangle = 2,
    FilterHermite = 3,
    FilterHanning = 4,
    FilterHamming = 5,
    FilterBlackman = 6,
    FilterGaussian = 7,
    FilterGaussian2 = 8,
    FilterQuadratic = 9,
    FilterCubic = 10,
    FilterCatrom = 11,
    FilterMitchell = 12,
    FilterLanczos2 = 13,
    FilterLanczos3 = 14,
    FilterBlackmanBessel = 15,
    FilterBlackmanSinc = 16
};

// Library default for new images (Mitchell).
extern int pDefaultFilterType;

// Kernel and support of a FilterType; anything outside 1..16 gives Cubic, support 2.
void setupFilter(int type, ZvImageFilterKernel &kernel, float &support);

// The type that worker tasks use: the setting "image/filter", default 12.
int settingsFilterType();

float Box(float x, float support);
float Triangle(float x, float support);
float Hermite(float x, float support);
float Hanning(float x, float support);
float Hamming(float x, float support);
float Blackman(float x, float support);
float Gaussian(float x, float support);
float Gaussian_2(float x, float support);
float Quadratic(float x, float support);
float Cubic(float x, float support);
float Catrom(float x, float support);
float Mitchell(float x, float support);
float Lanczos_2(float x, float support);
float Lanczos_3(float x, float support);
float BlackmanBessel(float x, float support);
float BlackmanSinc(float x, float support);
float Bessel(float x, float support);
