#pragma once

#include "ui/toolkit/Rect.h"

class Limage;

/// The small pictures of the main display, drawn as vectors so that they
/// stay crisp at every size: accidentals, chord-quality signs, diamonds and
/// the glyphs of the bottom panel's buttons.
namespace DisplayGlyphs {

/// A box with rounded corners; the radius is cut to half the width or height.
void fillRoundRect(Limage& img, const Rect& r, int radius, int colour);
void frameRoundRect(Limage& img, const Rect& r, int radius, int colour);

/// A flat sign `height` pixels high with its stem's top at (x, y); returns its width.
int flat(Limage& img, double x, double y, double height, int colour);
/// A sharp sign `height` pixels high with its top-left at (x, y); returns its width.
int sharp(Limage& img, double x, double y, double height, int colour);
/// The half-diminished sign (a circle crossed by a slash) in a box of `size`.
int halfDiminished(Limage& img, double x, double y, double size, int colour);
/// The diminished sign (a small circle) in a box of `size`.
int diminished(Limage& img, double x, double y, double size, int colour);

/// A diamond centred at (cx, cy) with half-width and half-height `r`.
void diamond(Limage& img, int cx, int cy, int r, int fill, int frame);

/// Button pictures centred at (cx, cy), about `size` pixels across.
void playTriangle(Limage& img, double cx, double cy, double size, int colour);
void stopSquare(Limage& img, double cx, double cy, double size, int colour);
void plus(Limage& img, int cx, int cy, int size, int colour);
void minus(Limage& img, int cx, int cy, int size, int colour);
void resetArrow(Limage& img, double cx, double cy, double size, int colour);
void speaker(Limage& img, double cx, double cy, double size, bool muted, int colour);
void tuningFork(Limage& img, int x, int y, int colour);
/// A small triangle pointing down with its top-left at (x, y).
void triangleDown(Limage& img, int x, int y, int size, int colour);

}  // namespace DisplayGlyphs
