/*
 * Places rectangles on shelves: it picks a sheet width from the total padded area, sorts indices
 * by falling height, then fills rows from left to right and opens a new row when the next
 * rectangle would run into the right padding. Positions are written back through the index, so a
 * caller can match rects[i] to its own i-th item.
 */
#include "Packer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace draug::art {

PackResult Pack(std::vector<PackRect>& rects, int padding) {
    PackResult res;
    if (rects.empty()) return res;
    long long area = 0;
    int widest = 0;
    for (const PackRect& r : rects) {
        area += static_cast<long long>(r.w + padding) * (r.h + padding);
        widest = std::max(widest, r.w);
    }
    // Aim for a roughly square sheet, at least as wide as the widest frame.
    int width = 64;
    while (static_cast<long long>(width) * width < area * 5 / 4 && width < 4096) width *= 2;
    // The area alone can give too narrow a sheet: one 100x10 frame with padding 1 leaves width at
    // 64, and this raises it to 102.
    width = std::max(width, widest + 2 * padding);

    std::vector<size_t> order(rects.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (rects[a].h != rects[b].h) return rects[a].h > rects[b].h;
        return rects[a].w > rects[b].w;
    });
    int x = padding, y = padding, shelf = 0;
    for (size_t i : order) {
        PackRect& r = rects[i];
        if (x + r.w + padding > width) {
            y += shelf + padding;
            x = padding;
            shelf = 0;
        }
        r.x = x;
        r.y = y;
        x += r.w + padding;
        shelf = std::max(shelf, r.h);
        res.width = std::max(res.width, r.x + r.w + padding);
    }
    res.height = y + shelf + padding;
    res.width = std::max(res.width, 1);
    return res;
}

}  // namespace draug::art
