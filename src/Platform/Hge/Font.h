#pragma once
// A bitmap font: glyph regions of one texture, described by a text file
// (see docs/formats.md). Text is CP1252 bytes; bytes without a glyph are
// skipped. A font that failed to load is empty: it draws nothing and
// measures 0.
#include <cstddef>
#include <string>

#include "Platform/Engine/HGE.h"

class hgeFont
{
  public:
    // Reads the file through the engine's loader; its "Bitmap" is loaded
    // relative to the font file's folder and freed with the font.
    explicit hgeFont(const char* filename, bool bMipmap = false);
    // Parses a description held in memory (same format, "Bitmap" ignored) on
    // a texture the caller owns. name is used in log messages only.
    hgeFont(const char* name, const char* data, size_t length, HTEXTURE tex);
    hgeFont(const hgeFont&) = delete;
    hgeFont& operator=(const hgeFont&) = delete;
    ~hgeFont();

    // Draws string (not a format) with alignment HGETEXT_*; only the
    // horizontal bits apply, each line aligned on x. A line feed moves down
    // by int(height * scale * spacing).
    void Render(float x, float y, int align, const char* string);
    // Formats into a 1023-character buffer, then Render.
    void printf(float x, float y, int align, const char* format, ...) __attribute__((format(printf, 5, 6)));
    // Word-wraps at spaces into width w (a word wider than w stands alone),
    // breaks at line feeds, and places the block in the box: horizontally at
    // x, x + w/2 or x + w; vertically at the top, the middle or the bottom.
    void printfb(float x, float y, float w, float h, int align, const char* format, ...)
        __attribute__((format(printf, 7, 8)));

    void SetColor(DWORD col) { m_color = col; }
    void SetZ(float z) { m_z = z; }
    void SetBlendMode(int blend) { m_blend = blend; }
    void SetScale(float scale) { m_scale = scale; }
    // Turns every glyph about the origin of the print call (radians, clockwise).
    void SetRotation(float rot) { m_rotation = rot; }
    // Extra advance per glyph in unscaled pixels.
    void SetTracking(float tracking) { m_tracking = tracking; }
    // Line feed factor on the height.
    void SetSpacing(float spacing) { m_spacing = spacing; }

    DWORD GetColor() const { return m_color; }
    float GetZ() const { return m_z; }
    int GetBlendMode() const { return m_blend; }
    float GetScale() const { return m_scale; }
    float GetRotation() const { return m_rotation; }
    float GetTracking() const { return m_tracking; }
    float GetSpacing() const { return m_spacing; }

    // The tallest glyph, unscaled.
    float GetHeight() const { return m_height; }
    // The widest line (or the text up to the first line feed), scaled and
    // with tracking.
    float GetStringWidth(const char* string, bool bMultiline = true) const;
    bool HasGlyph(unsigned char chr) const { return m_glyphs[chr].present; }
    // True when the description was read and has at least one glyph.
    bool IsLoaded() const { return m_loaded; }

    HTEXTURE GetTexture() const { return m_texture; }
    // For the resource manager: frees the bitmap this font loaded itself and
    // loads it again. A font on a caller's texture is left alone.
    void FreeTexture();
    bool ReloadTexture();

  private:
    struct Glyph
    {
        float x, y, w, h, pre, post;
        float tx1, ty1, tx2, ty2;
        bool present;
    };

    void Parse(const char* name, const char* data, size_t length, bool readBitmap);
    void SetTextureCoords();
    float LineWidth(const char* begin, const char* end) const;
    float LineStep() const;
    void DrawLine(const char* begin, const char* end, float originX, float originY, float x, float y,
                  float cosR, float sinR);

    HGE* m_hge;
    Glyph m_glyphs[256];
    HTEXTURE m_texture;
    bool m_ownsTexture;
    bool m_loaded;
    std::string m_bitmapPath; // as loaded, for ReloadTexture
    float m_height;
    DWORD m_color;
    float m_z;
    int m_blend;
    float m_scale;
    float m_rotation;
    float m_tracking;
    float m_spacing;
};
