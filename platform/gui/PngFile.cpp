/*
 * Moves images between Limage and PNG files through libpng's simplified png_image interface,
 * always as 8-bit RGB with rows of width × 3 bytes. Both functions zero the png_image and set its
 * version before each use, as that interface requires.
 */
#include "platform/gui/PngFile.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "ui/toolkit/Limage.h"

namespace PngFile {

bool write(const Limage& image, const std::string& path) {
    if (!image.isValid()) return false;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width());
    png.height = static_cast<png_uint_32>(image.height());
    png.format = PNG_FORMAT_RGB;
    const int ok = png_image_write_to_file(&png, path.c_str(), 0, image.row(0), image.width() * 3, nullptr);
    png_image_free(&png);
    return ok != 0;
}

bool read(const std::string& path, Limage& image) {
    // Released first, so every false return leaves the image empty.
    image.release();
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    // The size comes from the header, so an oversized file is refused before any pixel buffer is
    // allocated.
    if (png.width < 1 || png.height < 1 || png.width > Limage::maxSize || png.height > Limage::maxSize) {
        png_image_free(&png);
        return false;
    }
    // Setting the format after the header is read asks libpng to convert any colour type to RGB.
    png.format = PNG_FORMAT_RGB;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    const int w = static_cast<int>(png.width), h = static_cast<int>(png.height);
    image.create(w, h, true);
    // The decoded buffer is packed at w × 3 bytes a row and goes into the image row by row.
    for (int y = 0; y < h; ++y) std::memcpy(image.row(y), &pixels[static_cast<std::size_t>(y) * w * 3], w * 3);
    return true;
}

}  // namespace PngFile
