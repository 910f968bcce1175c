// The signature and header chunk of a PNG of a given size: all that the core reads of a picture
// file to know it (its size), for album and texture tests that need no pixels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace png_header_detail {

inline void put_be32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xff);
    }
}

inline std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

}  // namespace png_header_detail

// False with `error` set when the file cannot be written.
inline bool write_png_header(const std::filesystem::path& file, int width, int height,
                             std::string& error) {
    using namespace png_header_detail;
    std::string chunk = "IHDR";
    put_be32(chunk, static_cast<std::uint32_t>(width));
    put_be32(chunk, static_cast<std::uint32_t>(height));
    chunk += std::string("\x08\x06\x00\x00\x00", 5);
    std::string png = "\x89PNG\r\n\x1a\n";
    put_be32(png, 13);
    png += chunk;
    put_be32(png, crc32(chunk));
    std::ofstream out(file, std::ios::binary);
    out << png;
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}
