#pragma once

#include <string>

class Limage;

/// Reading and writing images as PNG files (8-bit RGB).
namespace PngFile {

/// Writes `image` whole; false when the file cannot be written.
bool write(const Limage& image, const std::string& path);
/// Reads a PNG of any colour type into `image` as RGB; false (and `image`
/// left empty) when the file is missing, damaged or larger than an image may be.
bool read(const std::string& path, Limage& image);

}  // namespace PngFile
