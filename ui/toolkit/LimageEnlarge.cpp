#include <algorithm>

#include "ui/toolkit/Limage.h"

void Limage::enlarge(const Limage& source, const Rect& rect, int dx, int dy, int factor, Limage& target) {
    if (!source.isValid() || !target.isValid() || factor < 1) return;
    // The part of the area that the source and the target both cover.
    Rect area = rect.intersected(source.bounds().offset(dx, dy));
    area = area.intersected({0, 0, target.width() / factor - 1, target.height() / factor - 1});
    if (area.isEmpty()) return;
    const int f = factor;
    for (int y = area.top; y <= area.bottom; ++y) {
        const std::uint8_t* src = source.row(y - dy) + (area.left - dx) * 3;
        std::uint8_t* first = target.row(y * f) + area.left * f * 3;
        std::uint8_t* d = first;
        for (int x = area.left; x <= area.right; ++x, src += 3)
            for (int i = 0; i < f; ++i, d += 3) {
                d[0] = src[0];
                d[1] = src[1];
                d[2] = src[2];
            }
        for (int i = 1; i < f; ++i) std::copy(first, d, target.row(y * f + i) + area.left * f * 3);
    }
    if (f == 1) return;
    const Rect savedClip = target.clip();
    for (const TextRun& run : source.textRuns()) {
        const Rect box = run.box.offset(dx, dy);
        const Rect part = box.intersected(area);
        if (part.isEmpty() || !run.fonts || !source.runIntact(run)) continue;
        // The pixels the text covered, enlarged, then the text at f times its size.
        const int boxWidth = box.width();
        for (int y = part.top; y <= part.bottom; ++y) {
            const std::uint8_t* src =
                &run.under[(static_cast<std::size_t>(y - box.top) * boxWidth + (part.left - box.left)) * 3];
            for (int x = part.left; x <= part.right; ++x, src += 3)
                for (int i = 0; i < f; ++i) {
                    std::uint8_t* d = target.row(y * f + i) + x * f * 3;
                    for (int j = 0; j < f; ++j, d += 3) {
                        d[0] = src[0];
                        d[1] = src[1];
                        d[2] = src[2];
                    }
                }
        }
        target.setClip({part.left * f, part.top * f, part.right * f + f - 1, part.bottom * f + f - 1});
        // Hinting makes large text a little wider than f times the small
        // one; a pixel or two less in size keeps it inside its box.
        FontSpec big = run.font;
        big.pixelHeight = std::min(200, run.font.pixelHeight * f);
        const int room = box.width() * f + 1;
        for (int i = 0; i < 3 && run.fonts->textWidth(run.text, big) > room; ++i) --big.pixelHeight;
        const bool kept = target.platformBacked_;
        target.platformBacked_ = false;
        target.drawText(*run.fonts, (run.x + dx) * f, (run.y + dy) * f, run.text, big, run.colour);
        target.platformBacked_ = kept;
    }
    target.setClip(savedClip);
}
