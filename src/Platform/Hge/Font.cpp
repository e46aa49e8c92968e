/*
 * Reads a text description of a bitmap font and draws strings as one textured quad per visible
 * glyph. Either constructor runs Parse, which fills a table of 256 glyphs indexed by byte, and
 * then has the pixel rectangles turned into texture coordinates once the texture is known.
 * Measuring and drawing share that table and the same advance formula, so alignment and wrapping
 * agree with what appears on screen. Measuring works without a texture, while drawing needs one.
 * The texture is owned only when the font loaded it itself.
 */
#include "Platform/Hge/Font.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
const char kMarker[] = "[HGEFONT]";
const int kBufferSize = 1024; // 1023 characters and the terminator
// Limits the magnitude of each number in a Char line.
const float kMaxGlyphSize = 65536.0f;

// Folds ASCII letters only, independent of the locale. Callers that need equality also compare the
// length.
bool StartsWithNoCase(const std::string& s, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    if (s.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
    {
        char a = s[i];
        char b = prefix[i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<char>(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}

std::string Trim(const std::string& s)
{
    size_t b = 0;
    size_t e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r'))
        --e;
    return s.substr(b, e - b);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The value after "Char=": the character, then x, y, w, h and optional pre
// and post. False for anything malformed.
bool ParseGlyph(const std::string& value, unsigned char* chr, float out[6])
{
    size_t pos;
    // The quoted form is tried first and takes exactly one byte. Otherwise two hex digits name the
    // byte: 41 gives 4 * 16 + 1 = 65, which is 'A'.
    if (value.size() >= 3 && value[0] == '"' && value[2] == '"')
    {
        *chr = static_cast<unsigned char>(value[1]);
        pos = 3;
    }
    else
    {
        if (value.size() < 2)
            return false;
        const int hi = HexDigit(value[0]);
        const int lo = HexDigit(value[1]);
        if (hi < 0 || lo < 0)
            return false;
        *chr = static_cast<unsigned char>(hi * 16 + lo);
        pos = 2;
    }
    const char* p = value.c_str() + pos;
    for (int i = 0; i < 6; ++i)
        out[i] = 0.0f;
    for (int i = 0; i < 6; ++i)
    {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (*p == '\0' && i >= 4)
            break; // pre and post may be left out
        if (*p != ',')
            return false;
        ++p;
        char* end = nullptr;
        const float v = std::strtof(p, &end);
        // strtof also accepts words such as inf and nan, so the value is checked as well as the
        // end pointer; end equal to p means there was no number.
        if (end == p || !std::isfinite(v) || std::fabs(v) > kMaxGlyphSize)
            return false;
        out[i] = v;
        p = end;
    }
    while (*p == ' ' || *p == '\t')
        ++p;
    // Position, pre and post may be negative, width and height may not. Text left over after the
    // last number refuses the whole line.
    return *p == '\0' && out[2] >= 0.0f && out[3] >= 0.0f;
}
} // namespace

// Owns the texture it loads. After a failure the object still exists: with no glyphs loaded it
// measures every string as zero, and with only the bitmap missing it still measures normally.
hgeFont::hgeFont(const char* filename, bool /*bMipmap*/)
    : m_hge(hgeCreate(HGE_VERSION)), m_glyphs(), m_texture(0), m_ownsTexture(true), m_loaded(false),
      m_height(0.0f), m_color(0xFFFFFFFF), m_z(0.5f), m_blend(BLEND_DEFAULT), m_scale(1.0f), m_rotation(0.0f),
      m_tracking(0.0f), m_spacing(1.0f)
{
    if (!m_hge)
        return;
    const char* name = filename ? filename : "";
    DWORD size = 0;
    void* data = filename ? m_hge->Resource_Load(filename, &size) : nullptr;
    if (!data)
    {
        m_hge->System_Log("Font %s cannot be read.", name);
        return;
    }
    // Parse copies what it keeps into members, so the file data can be freed right after it.
    Parse(name, static_cast<const char*>(data), size, true);
    m_hge->Resource_Free(data);
    if (!m_loaded)
        return;
    if (m_bitmapPath.empty())
    {
        m_hge->System_Log("Font %s names no Bitmap.", name);
        return;
    }
    // The bitmap lies in the font file's folder.
    const std::string file(name);
    // The separator stays in the prefix: "fonts/a.fnt" with bitmap "a.png" gives "fonts/a.png". A
    // font name without a folder leaves the bitmap name unchanged.
    const size_t slash = file.find_last_of("/\\");
    if (slash != std::string::npos)
        m_bitmapPath = file.substr(0, slash + 1) + m_bitmapPath;
    ReloadTexture();
    if (!m_texture)
        m_hge->System_Log("Font %s: bitmap %s cannot be loaded.", name, m_bitmapPath.c_str());
}

// Uses a texture that belongs to the caller and is not freed here. A Bitmap line in the data is
// ignored, and null data is parsed as empty text, which fails the marker check.
hgeFont::hgeFont(const char* name, const char* data, size_t length, HTEXTURE tex)
    : m_hge(hgeCreate(HGE_VERSION)), m_glyphs(), m_texture(tex), m_ownsTexture(false), m_loaded(false),
      m_height(0.0f), m_color(0xFFFFFFFF), m_z(0.5f), m_blend(BLEND_DEFAULT), m_scale(1.0f), m_rotation(0.0f),
      m_tracking(0.0f), m_spacing(1.0f)
{
    if (!m_hge)
        return;
    Parse(name ? name : "", data, data ? length : 0, false);
    SetTextureCoords();
}

hgeFont::~hgeFont()
{
    // The texture must go first, because freeing it needs the interface that is released next.
    FreeTexture();
    if (m_hge)
        m_hge->Release();
}

// Fills a local table and copies it to the members at the end, so text without the marker leaves
// the members untouched. Malformed Char lines are logged and skipped, and one good line is enough
// for the font to count as loaded.
void hgeFont::Parse(const char* name, const char* data, size_t length, bool readBitmap)
{
    size_t pos = 0;
    if (length >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0)
        pos = 3;
    const size_t markerLength = sizeof(kMarker) - 1;
    // pos is 3 only when length is at least 3, so this unsigned subtraction cannot wrap.
    bool marked = length - pos >= markerLength && std::memcmp(data + pos, kMarker, markerLength) == 0;
    if (marked)
    {
        // Only blanks may follow the marker on its line.
        for (size_t i = pos + markerLength; i < length && data[i] != '\n'; ++i)
            if (data[i] != ' ' && data[i] != '\t' && data[i] != '\r')
                marked = false;
    }
    if (!marked)
    {
        m_hge->System_Log("Font %s has incorrect format.", name);
        return;
    }

    Glyph glyphs[256] = {};
    float height = 0.0f;
    int count = 0;
    int lineNumber = 0;
    while (pos < length)
    {
        size_t end = pos;
        while (end < length && data[end] != '\n')
            ++end;
        const std::string line = Trim(std::string(data + pos, end - pos));
        pos = end + 1;
        ++lineNumber;
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = Trim(line.substr(0, eq));
        if (StartsWithNoCase(key, "bitmap") && key.size() == 6)
        {
            if (readBitmap)
                m_bitmapPath = Trim(line.substr(eq + 1));
        }
        else if (StartsWithNoCase(key, "char") && key.size() == 4)
        {
            // Trim() would also eat a quoted blank's inside; blanks before the
            // character are never part of it.
            std::string value = line.substr(eq + 1);
            const size_t first = value.find_first_not_of(" \t");
            value.erase(0, first == std::string::npos ? value.size() : first);
            unsigned char chr = 0;
            float v[6];
            if (!ParseGlyph(value, &chr, v))
            {
                m_hge->System_Log("Font %s, line %d: malformed Char line skipped.", name, lineNumber);
                continue;
            }
            // A repeated character replaces the earlier entry, though the earlier height still
            // takes part in the maximum below.
            Glyph& g = glyphs[chr];
            g.x = v[0];
            g.y = v[1];
            g.w = v[2];
            g.h = v[3];
            g.pre = v[4];
            g.post = v[5];
            g.present = true;
            if (g.h > height)
                height = g.h;
            ++count;
        }
    }
    std::memcpy(m_glyphs, glyphs, sizeof(m_glyphs));
    m_height = height;
    m_loaded = count > 0;
    if (!m_loaded)
        m_hge->System_Log("Font %s defines no characters.", name);
}

// Must run again whenever the texture changes, since the stored coordinates are fractions of its
// size. A glyph at x = 32 with w = 16 in a texture 256 wide spans 0.125 to 0.1875. The fallback
// size of 1 avoids a division by zero.
void hgeFont::SetTextureCoords()
{
    float tw = 1.0f;
    float th = 1.0f;
    if (m_texture && m_hge)
    {
        const int w = m_hge->Texture_GetWidth(m_texture);
        const int h = m_hge->Texture_GetHeight(m_texture);
        if (w > 0)
            tw = static_cast<float>(w);
        if (h > 0)
            th = static_cast<float>(h);
    }
    for (Glyph& g : m_glyphs)
    {
        g.tx1 = g.x / tw;
        g.ty1 = g.y / th;
        g.tx2 = (g.x + g.w) / tw;
        g.ty2 = (g.y + g.h) / th;
    }
}

// A borrowed handle is left in place, so such a font can still draw after this call.
void hgeFont::FreeTexture()
{
    if (m_ownsTexture && m_texture && m_hge)
        m_hge->Texture_Free(m_texture);
    if (m_ownsTexture)
        m_texture = 0;
}

// Loads only when an owned texture is absent, so a real reload needs FreeTexture first. In other
// cases it just reports whether there is a texture.
bool hgeFont::ReloadTexture()
{
    if (m_ownsTexture && !m_texture && m_loaded && !m_bitmapPath.empty() && m_hge)
    {
        m_texture = m_hge->Texture_Load(m_bitmapPath.c_str());
        SetTextureCoords();
    }
    return m_texture != 0;
}

// Bytes without a glyph add nothing. Tracking is added after each glyph, the last one included,
// and is scaled with the rest: pre 1, w 10, post 1, tracking 2 at scale 2 gives 28.
float hgeFont::LineWidth(const char* begin, const char* end) const
{
    float width = 0.0f;
    for (const char* p = begin; p < end; ++p)
    {
        // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
        const Glyph& g = m_glyphs[static_cast<unsigned char>(*p)];
        if (g.present)
            width += g.pre + g.w + g.post + m_tracking;
    }
    return width * m_scale;
}

float hgeFont::LineStep() const
{
    // Truncated to whole pixels; clamped first, so no scale or spacing makes the
    // conversion undefined.
    const double step = double(m_height) * m_scale * m_spacing;
    // Written as negated comparisons so that NaN also enters this branch, where it becomes 0. In
    // range, height 20 at scale 0.75 and spacing 1.1 gives about 16.5 and so a step of 16.
    if (!(step > -1e6) || !(step < 1e6))
        return step != step ? 0.0f : (step > 0 ? 1e6f : -1e6f);
    return static_cast<float>(static_cast<int>(step));
}

float hgeFont::GetStringWidth(const char* string, bool bMultiline) const
{
    if (!string)
        return 0.0f;
    float widest = 0.0f;
    const char* begin = string;
    for (;;)
    {
        const char* end = std::strchr(begin, '\n');
        const char* lineEnd = end ? end : begin + std::strlen(begin);
        const float w = LineWidth(begin, lineEnd);
        if (w > widest)
            widest = w;
        // Without bMultiline only the text up to the first line feed is measured.
        if (!end || !bMultiline)
            break;
        begin = end + 1;
    }
    return widest;
}

// Draws one line with its top left at (x, y) before rotation. The origin is the pivot, kept
// separate from the pen so that several lines can turn as one block; cosR and sinR must belong to
// m_rotation.
void hgeFont::DrawLine(const char* begin, const char* end, float originX, float originY, float x, float y,
                       float cosR, float sinR)
{
    hgeQuad quad;
    quad.tex = m_texture;
    quad.blend = m_blend;
    for (hgeVertex& v : quad.v)
    {
        v.z = m_z;
        v.col = m_color;
    }
    const bool rotated = m_rotation != 0.0f;
    float pen = x;
    for (const char* p = begin; p < end; ++p)
    {
        const Glyph& g = m_glyphs[static_cast<unsigned char>(*p)];
        if (!g.present)
            continue;
        const float x1 = pen + g.pre * m_scale;
        const float x2 = x1 + g.w * m_scale;
        const float y2 = y + g.h * m_scale;
        // The same advance as in LineWidth; if the two differ, right-aligned and centred text
        // shifts. It comes before the size check so that an empty glyph, such as a blank, still
        // moves the pen.
        pen += (g.pre + g.w + g.post + m_tracking) * m_scale;
        if (g.w <= 0.0f || g.h <= 0.0f)
            continue;
        // Corners run top left, top right, bottom right, bottom left, and the texture coordinates
        // below must keep that order.
        const float xs[4] = {x1, x2, x2, x1};
        const float ys[4] = {y, y, y2, y2};
        for (int i = 0; i < 4; ++i)
        {
            if (rotated)
            {
                const float dx = xs[i] - originX;
                const float dy = ys[i] - originY;
                quad.v[i].x = originX + dx * cosR - dy * sinR;
                quad.v[i].y = originY + dx * sinR + dy * cosR;
            }
            else
            {
                quad.v[i].x = xs[i];
                quad.v[i].y = ys[i];
            }
        }
        quad.v[0].tx = g.tx1;
        quad.v[0].ty = g.ty1;
        quad.v[1].tx = g.tx2;
        quad.v[1].ty = g.ty1;
        quad.v[2].tx = g.tx2;
        quad.v[2].ty = g.ty2;
        quad.v[3].tx = g.tx1;
        quad.v[3].ty = g.ty2;
        m_hge->Gfx_RenderQuad(&quad);
    }
}

namespace
{
// For x = 400 and width 100, right alignment starts at 300 and centre at 350; any other value
// starts at x.
float AlignedX(float x, float width, int align)
{
    switch (align & HGETEXT_HORZMASK)
    {
    case HGETEXT_RIGHT:
        return x - width;
    case HGETEXT_CENTER:
        return x - width * 0.5f;
    default:
        return x;
    }
}
} // namespace

void hgeFont::Render(float x, float y, int align, const char* string)
{
    // A font without a bitmap measures but draws nothing.
    if (!string || !m_texture || !m_loaded || !m_hge)
        return;
    const float cosR = std::cos(m_rotation);
    const float sinR = std::sin(m_rotation);
    const float step = LineStep();
    float lineY = y;
    const char* begin = string;
    for (;;)
    {
        const char* end = std::strchr(begin, '\n');
        const char* lineEnd = end ? end : begin + std::strlen(begin);
        // Each line is aligned by its own width, but all share the pivot (x, y).
        DrawLine(begin, lineEnd, x, y, AlignedX(x, LineWidth(begin, lineEnd), align), lineY, cosR, sinR);
        if (!end)
            break;
        begin = end + 1;
        lineY += step;
    }
}

void hgeFont::printf(float x, float y, int align, const char* format, ...)
{
    if (!format)
        return;
    char buffer[kBufferSize];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    // After a formatting error the buffer content is not relied on, so nothing is drawn. Text that
    // is too long is cut to fit and still terminated.
    if (n < 0)
        buffer[0] = '\0';
    Render(x, y, align, buffer);
}

namespace
{
// Calls f(begin, end) for each line of text wrapped into width w: breaks at
// line feeds, and at the space before a word that would make a line wider
// than w. A word wider than w stands alone on its line.
template <class Measure, class Emit>
void ForEachWrappedLine(const char* text, float w, float spaceWidth, Measure measure, Emit emit)
{
    const char* para = text;
    for (;;)
    {
        const char* paraEnd = std::strchr(para, '\n');
        const char* stop = paraEnd ? paraEnd : para + std::strlen(para);
        const char* lineStart = para;
        const char* lineEnd = para;
        float lineWidth = 0.0f;
        bool first = true;
        const char* word = para;
        for (;;)
        {
            // The search is bounded by stop, so a space in the next paragraph is not found. An
            // empty paragraph gives one empty word and so one empty line.
            const char* wordEnd = static_cast<const char*>(std::memchr(word, ' ', stop - word));
            if (!wordEnd)
                wordEnd = stop;
            const float wordWidth = measure(word, wordEnd);
            // The first word is taken without a width check, which stops an overlong word from
            // producing an empty line before it.
            if (first)
            {
                lineWidth = wordWidth;
                first = false;
            }
            else if (lineWidth + spaceWidth + wordWidth > w)
            {
                // lineEnd still marks the end of the previous word, so the space at the break
                // belongs to neither line. With w = 100, a space of 5 and words of 40, 50 and 30,
                // the first two take 95 and the third would need 130, so it starts a new line.
                emit(lineStart, lineEnd);
                lineStart = word;
                lineWidth = wordWidth;
            }
            else
                lineWidth += spaceWidth + wordWidth;
            lineEnd = wordEnd;
            if (wordEnd >= stop)
                break;
            word = wordEnd + 1;
        }
        // The loop above emits a line only when a later word overflows it, so the last line of
        // each paragraph is still pending here.
        emit(lineStart, lineEnd);
        if (!paraEnd)
            break;
        para = paraEnd + 1;
    }
}
} // namespace

// Wraps the formatted text into a box w wide and aligns it inside w and h. The height only
// positions the block: lines that do not fit are still drawn.
void hgeFont::printfb(float x, float y, float w, float h, int align, const char* format, ...)
{
    if (!format || !m_texture || !m_loaded || !m_hge)
        return;
    char buffer[kBufferSize];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (n < 0)
        buffer[0] = '\0';

    const char space = ' ';
    // Measured like any other character, so it includes tracking and scale, and is 0 if the font
    // has no blank.
    const float spaceWidth = LineWidth(&space, &space + 1);
    auto measure = [this](const char* b, const char* e) { return LineWidth(b, e); };
    int lines = 0;
    // The first pass only counts lines, because the top of the block depends on their number. The
    // second pass gets the same arguments and therefore breaks at the same places.
    ForEachWrappedLine(buffer, w, spaceWidth, measure, [&lines](const char*, const char*) { ++lines; });

    const float step = LineStep();
    const float blockHeight = static_cast<float>(lines) * step;
    float top = y;
    // With h = 100 and three lines of step 20, bottom alignment starts at y + 40 and middle at y +
    // 20. A block taller than h starts above y in both cases.
    if ((align & HGETEXT_VERTMASK) == HGETEXT_BOTTOM)
        top = y + h - blockHeight;
    else if ((align & HGETEXT_VERTMASK) == HGETEXT_MIDDLE)
        top = y + (h - blockHeight) * 0.5f;
    // AlignedX works relative to this point, so it has to be the box edge or centre that matches
    // the alignment.
    float anchor = x;
    if ((align & HGETEXT_HORZMASK) == HGETEXT_RIGHT)
        anchor = x + w;
    else if ((align & HGETEXT_HORZMASK) == HGETEXT_CENTER)
        anchor = x + w * 0.5f;

    const float cosR = std::cos(m_rotation);
    const float sinR = std::sin(m_rotation);
    float lineY = top;
    ForEachWrappedLine(buffer, w, spaceWidth, measure,
                       [&](const char* b, const char* e)
                       {
                           // The pivot is the anchor at the top of the block, not the corner (x,
                           // y) of the box, so rotated text turns about a point that depends on
                           // the alignment.
                           DrawLine(b, e, anchor, top, AlignedX(anchor, LineWidth(b, e), align), lineY, cosR,
                                    sinR);
                           lineY += step;
                       });
}
