/*
 * Turns the "data" of a Tiled layer into one 32-bit number per cell, flip flags included.
 * decodeTileData chooses the route: a JSON list is checked and copied, CSV text is parsed, and
 * base64 text is decoded, decompressed if needed and joined four bytes at a time. The cell count
 * the caller passes is the measure for all routes: it caps CSV parsing and decompression, and the
 * result must match it exactly. On failure `out` may hold part of the data, so callers must look
 * at the result first.
 */
#include "platform/content/tile_layer_data.h"

#include <zlib.h>
#include <zstd.h>

#include <cctype>
#include <cstring>

#include "platform/core/json_read.h"

namespace elf {

bool decodeBase64(const std::string& text, std::string& out) {
  static const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  out.clear();
  uint32_t buffer = 0;
  int bits = 0;
  for (char ch : text) {
    if (ch == '=' || ch == '\n' || ch == '\r' || ch == ' ') continue;
    auto p = chars.find(ch);
    if (p == std::string::npos) return false;
    // Each character adds 6 bits and a byte leaves once 8 are waiting. "AQ" gives 0 then 16: 12
    // bits, of which the upper 8 are the byte 1 and the last 4 are dropped at the end. Older bits
    // shift out of the top of `buffer` without harm, as the mask keeps just the newest byte.
    buffer = buffer << 6 | uint32_t(p);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(char((buffer >> bits) & 0xFF));
    }
  }
  return true;
}

bool inflateBytes(const std::string& in, std::string& out, std::string& error, size_t maxBytes) {
  z_stream z{};
  // 15 + 32: detect zlib or gzip from the header.
  if (inflateInit2(&z, 15 + 32) != Z_OK) {
    error = "cannot start decompression";
    return false;
  }
  // zlib's input pointer is not const, though inflate only reads through it.
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = uInt(in.size());
  out.clear();
  char chunk[16384];
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(chunk);
    z.avail_out = sizeof chunk;
    rc = inflate(&z, Z_NO_FLUSH);
    size_t got = sizeof chunk - z.avail_out;
    // Checked before appending, so `out` never passes the limit; exactly `maxBytes` is still
    // accepted.
    if (out.size() + got > maxBytes) {
      inflateEnd(&z);
      error = "compressed layer data holds more than the layer's " + std::to_string(maxBytes) + " bytes";
      return false;
    }
    out.append(chunk, got);
    if (rc == Z_BUF_ERROR && z.avail_in == 0) break;
  }
  inflateEnd(&z);
  if (rc != Z_STREAM_END) {
    error = std::string("compressed layer data is damaged (") + (z.msg ? z.msg : "truncated") + ")";
    return false;
  }
  return true;
}

bool unzstdBytes(const std::string& in, std::string& out, std::string& error, size_t maxBytes) {
  // Streamed, never trusting the frame's declared size: the output stops at `maxBytes`.
  ZSTD_DStream* z = ZSTD_createDStream();
  if (!z) {
    error = "cannot start decompression";
    return false;
  }
  ZSTD_inBuffer input{in.data(), in.size(), 0};
  out.clear();
  char chunk[16384];
  // zstd returns 0 once a frame is complete. Starting at 1 makes empty input enter the loop and
  // end as truncated instead of passing as an empty layer.
  size_t rc = 1;
  // Input left after a finished frame keeps the loop going, so frames stored one after another are
  // joined.
  while (input.pos < input.size || rc != 0) {
    ZSTD_outBuffer output{chunk, sizeof chunk, 0};
    rc = ZSTD_decompressStream(z, &output, &input);
    if (ZSTD_isError(rc)) {
      error = std::string("compressed layer data is damaged (") + ZSTD_getErrorName(rc) + ")";
      ZSTD_freeDStream(z);
      return false;
    }
    if (out.size() + output.pos > maxBytes) {
      ZSTD_freeDStream(z);
      error = "compressed layer data holds more than the layer's " + std::to_string(maxBytes) + " bytes";
      return false;
    }
    out.append(chunk, output.pos);
    if (input.pos == input.size && output.pos == 0 && rc != 0) break;  // input ends inside a frame
  }
  ZSTD_freeDStream(z);
  if (rc != 0) {
    error = "compressed layer data is damaged (truncated)";
    return false;
  }
  return true;
}

namespace {

// "1,0,2,\n3": what Tiled's XML maps hold. At most `cells` + 1 numbers are read, so a layer
// that claims a small size cannot make a large list.
bool decodeCsvText(const std::string& text, size_t cells, std::vector<uint32_t>& out, std::string& error) {
  size_t i = 0;
  auto skipSpace = [&] {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  };
  skipSpace();
  while (i < text.size()) {
    // Digits stop being taken once v passes UINT32_MAX, so the 64-bit sum cannot overflow however
    // long the number is. 4294967296 is refused after its tenth digit.
    uint64_t v = 0;
    size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && v <= UINT32_MAX)
      v = v * 10 + uint64_t(text[i++] - '0');
    if (i == start || v > UINT32_MAX) {
      error =
          "tile data holds " + jsonExcerpt(Json(text.substr(start, 12))) + ", which is no tile id (0 to 4294967295)";
      return false;
    }
    out.push_back(uint32_t(v));
    // One number too many is enough for decodeTileData to see the mismatch. With 4 cells and 9
    // numbers, its error says the layer holds 5.
    if (out.size() > cells) break;
    skipSpace();
    if (i < text.size() && text[i] == ',') ++i;
    else if (i < text.size()) {
      error = "tile data holds " + jsonExcerpt(Json(text.substr(i, 12))) + " where a comma belongs";
      return false;
    }
    // A comma may end the text: "1,2," gives two numbers.
    skipSpace();
  }
  return true;
}

}  // namespace

bool decodeTileData(const Json& layer, size_t cells, std::vector<uint32_t>& out, std::string& error) {
  // Missing data becomes null, which matches no branch below and ends in the last error.
  const Json& data = layer.contains("data") ? layer["data"] : Json();
  std::string encoding = layer.value("encoding", std::string("csv"));
  std::string compression = layer.value("compression", std::string());
  out.clear();
  if (data.is_array()) {
    if (data.size() != cells) {
      error = "layer holds " + std::to_string(data.size()) + " tiles, its size needs " + std::to_string(cells);
      return false;
    }
    for (auto& v : data) {
      if (!v.is_number_unsigned() && !v.is_number_integer()) {
        error = "tile data holds a non-number " + jsonExcerpt(v);
        return false;
      }
      // An id with its flags is 32 bits: 4294967297 is no tile, not tile 1.
      bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= UINT32_MAX
                                         : v.get<int64_t>() >= 0 && v.get<int64_t>() <= int64_t(UINT32_MAX);
      if (!fits) {
        error = "tile data holds " + jsonExcerpt(v) + ", which is no tile id (0 to 4294967295)";
        return false;
      }
      out.push_back(uint32_t(v.get<uint64_t>()));
    }
  } else if (data.is_string() && encoding == "csv") {
    if (!decodeCsvText(data.get<std::string>(), cells, out, error)) return false;
  } else if (data.is_string() && encoding == "base64") {
    std::string bytes, raw;
    if (!decodeBase64(data.get<std::string>(), bytes)) {
      error = "tile data is not valid base64";
      return false;
    }
    // Four bytes per cell is the cap: a 10 x 10 layer may inflate to 400 bytes and no more.
    if (compression == "zlib" || compression == "gzip") {
      if (!inflateBytes(bytes, raw, error, cells * 4)) return false;
    } else if (compression == "zstd") {
      if (!unzstdBytes(bytes, raw, error, cells * 4)) return false;
    } else if (compression.empty()) {
      raw = bytes;
    } else {
      error = "layer compression '" + compression + "' is not supported; save with zlib, gzip, zstd or none";
      return false;
    }
    if (raw.size() % 4) {
      error = "tile data is not a whole number of tiles";
      return false;
    }
    for (size_t i = 0; i < raw.size(); i += 4) {
      // Through uint8_t first, because a plain char may be signed and a byte such as 0x80 would
      // spread ones over the higher bits. Bytes 05 00 00 80 give 0x80000005: tile 5 flipped in x.
      auto b = [&](size_t k) { return uint32_t(uint8_t(raw[i + k])); };
      out.push_back(b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24);  // little endian
    }
  } else {
    error = "layer data must be a list of numbers or base64 text (encoding '" + encoding + "')";
    return false;
  }
  // Lists were measured before copying; this catches CSV and base64 data that came out too short
  // or too long.
  if (out.size() != cells) {
    error = "layer holds " + std::to_string(out.size()) + " tiles, its size needs " + std::to_string(cells);
    return false;
  }
  return true;
}

}  // namespace elf
