#include "viewer/PngFilters.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/VectorUnit.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glim::png {

namespace {

enum : uint8_t { kNone, kSub, kUp, kAverage, kPaeth };

uint8_t PaethPredictor(int a, int b, int c)
{
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc)
        return uint8_t(a);
    return uint8_t(pb <= pc ? b : c);
}

uint8_t Predict(uint8_t filter, int a, int b, int c)
{
    switch (filter) {
    case kSub:
        return uint8_t(a);
    case kUp:
        return uint8_t(b);
    case kAverage:
        return uint8_t((a + b) / 2);
    case kPaeth:
        return PaethPredictor(a, b, c);
    default:
        return 0;
    }
}

#if defined(__SSE2__)

// One pixel per step: each filter but Up needs the pixel just reversed to its left,
// so the pixels of a row cannot be reversed side by side. A pixel lives in the low
// four bytes of a register; a 3-byte pixel's fourth byte is whatever follows it and
// is set to 255 when stored.
__m128i Load4(const uint8_t *at)
{
    int32_t value;
    std::memcpy(&value, at, 4);
    return _mm_cvtsi32_si128(value);
}

template <int Bpp> __m128i LoadFiltered(const uint8_t *filtered, size_t x)
{
    return Load4(filtered + x * Bpp);
}

template <int Bpp> void Store(uint8_t *out, size_t x, __m128i pixel)
{
    if constexpr (Bpp == 3)
        pixel = _mm_or_si128(pixel, _mm_cvtsi32_si128(int32_t(0xFF000000u)));
    const int32_t value = _mm_cvtsi128_si32(pixel);
    std::memcpy(out + 4 * x, &value, 4);
}

// Four 3-byte pixels at p (16 bytes are read) spread to four 4-byte pixels.
__m128i Spread3(const uint8_t *p)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const __m128i low = _mm_unpacklo_epi32(v, _mm_srli_si128(v, 3));
    const __m128i high = _mm_unpacklo_epi32(_mm_srli_si128(v, 6), _mm_srli_si128(v, 9));
    return _mm_unpacklo_epi64(low, high);
}

// Four pixels at a time while 16 bytes can be read: the rest one by one.
template <int Bpp> __m128i LoadFour(const uint8_t *filtered, size_t x)
{
    if constexpr (Bpp == 3)
        return Spread3(filtered + 3 * x);
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(filtered + 4 * x));
}

template <int Bpp> void StoreFour(uint8_t *out, size_t x, __m128i pixels)
{
    if constexpr (Bpp == 3)
        pixels = _mm_or_si128(pixels, _mm_set1_epi32(int32_t(0xFF000000u)));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 4 * x), pixels);
}

template <int Bpp> void NoneSse2(const uint8_t *filtered, uint8_t *out, size_t width)
{
    size_t x = 0;
    for (; x + 5 <= width; x += 4)
        StoreFour<Bpp>(out, x, LoadFour<Bpp>(filtered, x));
    for (; x < width; ++x)
        Store<Bpp>(out, x, LoadFiltered<Bpp>(filtered, x));
}

template <int Bpp> void SubSse2(const uint8_t *filtered, uint8_t *out, size_t width)
{
    __m128i a = _mm_setzero_si128();
    for (size_t x = 0; x < width; ++x) {
        a = _mm_add_epi8(a, LoadFiltered<Bpp>(filtered, x));
        Store<Bpp>(out, x, a);
    }
}

template <int Bpp> void UpSse2(const uint8_t *filtered, const uint8_t *above, uint8_t *out, size_t width)
{
    size_t x = 0;
    for (; x + 5 <= width; x += 4) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(above + 4 * x));
        StoreFour<Bpp>(out, x, _mm_add_epi8(LoadFour<Bpp>(filtered, x), b));
    }
    for (; x < width; ++x)
        Store<Bpp>(out, x, _mm_add_epi8(LoadFiltered<Bpp>(filtered, x), Load4(above + 4 * x)));
}

// Works on the complements (~v = 255 - v): pavgb rounds up, so pavgb(~a, ~b) is the
// complement of the rounded-down average the filter uses, and the complement of the
// next pixel is one subtraction away. The chain from pixel to pixel is two steps.
template <int Bpp> void AverageSse2(const uint8_t *filtered, const uint8_t *above, uint8_t *out, size_t width)
{
    const __m128i ones = _mm_set1_epi8(-1);
    __m128i notA = ones;
    for (size_t x = 0; x < width; ++x) {
        const __m128i notB = _mm_xor_si128(Load4(above + 4 * x), ones);
        notA = _mm_sub_epi8(_mm_avg_epu8(notA, notB), LoadFiltered<Bpp>(filtered, x));
        Store<Bpp>(out, x, _mm_xor_si128(notA, ones));
    }
}

__m128i Select(__m128i condition, __m128i then, __m128i otherwise)
{
    return _mm_or_si128(_mm_and_si128(condition, then), _mm_andnot_si128(condition, otherwise));
}

// The predictor picks whichever of a, b, c is nearest to a + b - c (ties: a, then b).
// For a given b and c the pick depends only on the range a lies in, so the limits
// are worked out before a is known, and the chain from one pixel to the next is a few
// compares and selects instead of the distance arithmetic. With e = b - c >= 0 it picks
// a when a >= b or a <= c - 2e, b when c - floor(e / 2) <= a < b, c otherwise; for
// b < c the same holds with every value mirrored (v -> 255 - v). 16-bit lanes: the
// limits leave the byte range.
template <int Bpp> void PaethSse2(const uint8_t *filtered, const uint8_t *above, uint8_t *out, size_t width)
{
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), low = _mm_set1_epi16(0xFF);
    __m128i a = zero, c = zero;
    for (size_t x = 0; x < width; ++x) {
        const __m128i b = _mm_unpacklo_epi8(Load4(above + 4 * x), zero);
        const __m128i mirror = _mm_and_si128(_mm_cmpgt_epi16(c, b), low);
        const __m128i mirroredB = _mm_xor_si128(b, mirror), mirroredC = _mm_xor_si128(c, mirror);
        const __m128i e = _mm_sub_epi16(mirroredB, mirroredC);
        const __m128i fromB = _mm_sub_epi16(mirroredB, one); // a is picked above this
        const __m128i belowC = _mm_add_epi16(_mm_sub_epi16(mirroredC, _mm_add_epi16(e, e)), one); // ... and below this
        const __m128i nearC = _mm_sub_epi16(_mm_sub_epi16(mirroredC, _mm_srai_epi16(e, 1)), one); // else b above this
        const __m128i filteredPixel = _mm_unpacklo_epi8(LoadFiltered<Bpp>(filtered, x), zero);

        const __m128i mirroredA = _mm_xor_si128(a, mirror);
        const __m128i pickA = _mm_or_si128(_mm_cmpgt_epi16(mirroredA, fromB), _mm_cmpgt_epi16(belowC, mirroredA));
        const __m128i pickB = _mm_cmpgt_epi16(mirroredA, nearC);
        const __m128i nearest = Select(pickA, a, Select(pickB, b, c));
        a = _mm_and_si128(_mm_add_epi16(filteredPixel, nearest), low);
        Store<Bpp>(out, x, _mm_packus_epi16(a, a));
        c = b;
    }
}

template <int Bpp>
void UnfilterSse2(uint8_t filter, const uint8_t *filtered, const uint8_t *above, uint8_t *out, size_t width)
{
    switch (filter) {
    case kNone:
        return NoneSse2<Bpp>(filtered, out, width);
    case kSub:
        return SubSse2<Bpp>(filtered, out, width);
    case kUp:
        return UpSse2<Bpp>(filtered, above, out, width);
    case kAverage:
        return AverageSse2<Bpp>(filtered, above, out, width);
    default:
        return PaethSse2<Bpp>(filtered, above, out, width);
    }
}

#endif

} // namespace

void UnfilterPixelsPortable(uint8_t filter, const uint8_t *filtered, const uint8_t *above, uint8_t *out,
                            size_t width, int bytesPerPixel)
{
    for (size_t x = 0; x < width; ++x) {
        for (int i = 0; i < bytesPerPixel; ++i) {
            const int a = x > 0 ? out[4 * (x - 1) + i] : 0;
            const int c = x > 0 ? above[4 * (x - 1) + i] : 0;
            out[4 * x + i] = uint8_t(filtered[x * bytesPerPixel + i] + Predict(filter, a, above[4 * x + i], c));
        }
        if (bytesPerPixel == 3)
            out[4 * x + 3] = 255;
    }
}

void UnfilterPixels(uint8_t filter, const uint8_t *filtered, const uint8_t *above, uint8_t *out, size_t width,
                    int bytesPerPixel)
{
#if defined(__SSE2__)
    plat::ClearUpperVectorHalves();
    if (bytesPerPixel == 3)
        return UnfilterSse2<3>(filter, filtered, above, out, width);
    return UnfilterSse2<4>(filter, filtered, above, out, width);
#else
    UnfilterPixelsPortable(filter, filtered, above, out, width, bytesPerPixel);
#endif
}

void SwapRedAndBlue(uint8_t *pixels, size_t count)
{
    size_t x = 0;
#if defined(__SSE2__)
    plat::ClearUpperVectorHalves();
    const __m128i kept = _mm_set1_epi32(int32_t(0xFF00FF00u));
    const __m128i third = _mm_set1_epi32(0x00FF0000), first = _mm_set1_epi32(0x000000FF);
    for (; x + 4 <= count; x += 4) {
        auto *at = reinterpret_cast<__m128i *>(pixels + 4 * x);
        const __m128i v = _mm_loadu_si128(at);
        const __m128i swapped = _mm_or_si128(_mm_and_si128(v, kept),
                                             _mm_or_si128(_mm_and_si128(_mm_slli_epi32(v, 16), third),
                                                          _mm_and_si128(_mm_srli_epi32(v, 16), first)));
        _mm_storeu_si128(at, swapped);
    }
#endif
    for (; x < count; ++x)
        std::swap(pixels[4 * x], pixels[4 * x + 2]);
}

void UnfilterBytes(uint8_t filter, uint8_t *row, const uint8_t *above, size_t size, int bytesPerPixel)
{
    const size_t step = size_t(bytesPerPixel);
    for (size_t i = 0; i < size; ++i) {
        const int a = i >= step ? row[i - step] : 0;
        const int c = i >= step ? above[i - step] : 0;
        row[i] = uint8_t(row[i] + Predict(filter, a, above[i], c));
    }
}

} // namespace glim::png
