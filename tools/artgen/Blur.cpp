/*
 * Blurs the four byte channels separately, each copied into a float plane, smoothed by three
 * rounds of horizontal and vertical box passes, then rounded back into the surface. Floats carry
 * the values between passes, so rounding happens once per channel. A last sweep over the pixels
 * repairs the colour and alpha relation.
 */
#include "Blur.h"

#include <algorithm>
#include <vector>

namespace {

// One running-sum box pass along a line of n samples spaced by stride; outside counts as clear.
void BoxLine(const float* in, float* out, int n, int stride, int r) {
    const auto at = [&](int k) { return (k >= 0 && k < n) ? in[k * stride] : 0.0f; };
    double sum = 0.0;
    for (int k = -r; k <= r; ++k) sum += at(k);
    const double scale = 1.0 / (2 * r + 1);
    for (int i = 0; i < n; ++i) {
        out[i * stride] = static_cast<float>(sum * scale);
        // Slides the window from i - r..i + r to the next sample, so the cost per sample does not
        // grow with r.
        sum += at(i + r + 1) - at(i - r);
    }
}

// Rows go into scratch and columns come back into plane. BoxLine cannot work in place, because it
// still reads in[i - r] after writing that position.
void BoxPass(std::vector<float>& plane, std::vector<float>& scratch, int w, int h, int r) {
    for (int y = 0; y < h; ++y) BoxLine(&plane[y * w], &scratch[y * w], w, 1, r);
    for (int x = 0; x < w; ++x) BoxLine(&scratch[x], &plane[x], h, w, r);
}

}  // namespace

void Blur(cairo_surface_t* surface, int radius) {
    if (radius < 1) return;
    // Cairo needs a flush before its pixels are touched directly and a mark_dirty afterwards.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    // Half the radius, rounded up: radius 5 gives 3, a window of 7 samples.
    const int box = std::max(1, (radius + 1) / 2);

    std::vector<float> plane(static_cast<size_t>(w) * h);
    std::vector<float> scratch(plane.size());
    for (int c = 0; c < 4; ++c) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) plane[y * w + x] = data[y * stride + x * 4 + c];
        for (int pass = 0; pass < 3; ++pass) BoxPass(plane, scratch, w, h, box);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                data[y * stride + x * 4 + c] =
                    static_cast<unsigned char>(std::clamp(plane[y * w + x] + 0.5f, 0.0f, 255.0f));
    }
    // Rounding can push a colour past its alpha, which breaks premultiplied pixels.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* px = &data[y * stride + x * 4];
            for (int c = 0; c < 3; ++c) px[c] = std::min(px[c], px[3]);
        }
    cairo_surface_mark_dirty(surface);
}
