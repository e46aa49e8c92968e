#pragma once
// The built-in font "SystemFont": 224 glyphs (codes 32 to 255) of one 32-pixel
// line on a 512 x 512 texture, made in code so that it works without any data
// file.
#include <string>
#include <vector>

const int kSystemFontFirstCode = 32;
const int kSystemFontCodeCount = 224;
const int kSystemFontHeight = 32;
const int kSystemFontTextureSize = 512;

// The description in the engine's font format ("[HGEFONT]" and one "Char"
// line per code).
std::string GetSystemFontDescription();
// The texture as a PNG file image: white, coverage in alpha.
std::vector<unsigned char> GetSystemFontImage();
