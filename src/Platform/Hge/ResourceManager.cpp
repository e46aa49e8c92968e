/*
 * Turns a resource script into named records and builds the textures, sprites, animations, fonts,
 * particle systems and string tables behind them on demand. ChangeScript reads the script, Parse
 * cuts it into blocks and Declare checks each block and stores its record; loading waits until a
 * Get call or Precache reaches LoadTexture or an Ensure method. Purge frees textures but keeps the
 * built objects, so their pointers last until ChangeScript or the destructor, and the next Ensure
 * call gives them a texture again. The maps are shared state, used under the engine mutex.
 */
#include "Platform/Hge/ResourceManager.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "Platform/Files/EngineMutex.h"
#include "Platform/Hge/Animation.h"
#include "Platform/Hge/Font.h"
#include "Platform/Hge/ParticleSystem.h"
#include "Platform/Hge/Sprite.h"
#include "Platform/Hge/StringTable.h"
#include "Platform/Files/AsciiCase.h"

namespace
{
// The mutex is recursive, so a thread that already holds it can enter these methods without
// blocking itself.
typedef std::lock_guard<std::recursive_mutex> Lock;

std::string Lower(const std::string& s)
{
    return platform::LowerAscii(s);
}

std::string Trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t\r\n");
    // Past this test a non-blank character exists, so the search from the end must succeed.
    if (b == std::string::npos)
        return std::string();
    const size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Empty parts are kept: "a,,b" gives three and an empty string gives one. A stray comma therefore
// fails the callers' count or name checks instead of vanishing.
std::vector<std::string> SplitList(const std::string& s)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;)
    {
        const size_t comma = s.find(',', start);
        parts.push_back(
            Trim(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return parts;
}

// Ranges of the numbers a resource script may give.
const float kMaxCoordinate = 65536.0f; // texels, pixels and z
const int kMaxFrames = 65536;
const float kMaxFps = 1000.0f;
const float kMaxFontFactor = 100.0f; // font scale and line spacing

bool ParseFloat(const std::string& s, float* out)
{
    // strtof consumes nothing from an empty string and leaves end at the terminator, which would
    // pass below as a valid 0.
    if (s.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(s.c_str(), &end);
    // The whole text must be consumed, so "12px" is refused. strtof also accepts "inf" and "nan",
    // which isfinite turns away. *out is written only on success, which lets callers keep their
    // default.
    if (*end != '\0' || errno == ERANGE || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

bool ParseInt(const std::string& s, int* out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    // The range test matters where long has 64 bits; with 32 bits ERANGE catches the overflow. The
    // lower bound is written as a subtraction because 2147483648 does not fit a 32-bit long.
    if (*end != '\0' || errno == ERANGE || v < -2147483647L - 1 || v > 2147483647L)
        return false;
    *out = static_cast<int>(v);
    return true;
}

// A number from data with the range it may take: outside it the value is
// refused (the caller logs it and keeps the default), so no later step meets
// a frame count, rate or size that costs unbounded work or overflows.
bool ParseFloatIn(const std::string& s, float lo, float hi, float* out)
{
    float v = 0.0f;
    // Both bounds are allowed values, and NaN has already been refused by ParseFloat.
    if (!ParseFloat(s, &v) || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

bool ParseIntIn(const std::string& s, int lo, int hi, int* out)
{
    int v = 0;
    if (!ParseInt(s, &v) || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

// Needs exactly count numbers. On failure the first elements of out may already be overwritten, so
// callers parse into a local array and copy it after success.
bool ParseFloats(const std::string& s, float* out, size_t count)
{
    const std::vector<std::string> parts = SplitList(s);
    if (parts.size() != count)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (!ParseFloat(parts[i], &out[i]))
            return false;
    return true;
}

bool ParseBool(const std::string& s, bool* out)
{
    const std::string v = Lower(s);
    if (v == "true" || v == "1" || v == "yes")
        *out = true;
    else if (v == "false" || v == "0" || v == "no")
        *out = false;
    else
        return false;
    return true;
}

// "0xAARRGGBB", eight hex digits, or a decimal number.
bool ParseColor(const std::string& s, DWORD* out)
{
    std::string digits = s;
    bool hex = false;
    // The prefix decides first, then the length: "10000000" has eight digits and is read as hex
    // 0x10000000, while "255" is decimal and gives 0x000000FF, a colour with zero alpha.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
    {
        digits = digits.substr(2);
        hex = true;
    }
    else if (digits.size() == 8 && digits.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos)
        hex = true;
    // Ten digits are enough for 4294967295, the largest decimal colour; larger ten-digit numbers
    // are stopped below.
    if (digits.empty() || digits.size() > (hex ? 8u : 10u))
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long v = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
    // strtoul accepts a sign and wraps "-1" to a huge value, so signs are refused explicitly. The
    // upper limit matters where unsigned long has 64 bits.
    if (*end != '\0' || errno == ERANGE || v > 0xFFFFFFFFUL || digits[0] == '-' || digits[0] == '+')
        return false;
    *out = static_cast<DWORD>(v);
    return true;
}

// A number, or names joined by commas: "COLORMUL,ALPHABLEND,NOZWRITE".
bool ParseBlend(const std::string& s, int* out)
{
    if (ParseInt(s, out))
        return true;
    // Starts without bits: colormul, alphaadd and nozwrite are accepted but add nothing, so
    // "COLORMUL,ALPHABLEND,NOZWRITE" gives just BLEND_ALPHABLEND. One unknown name refuses the
    // whole value and leaves *out alone.
    int blend = 0;
    for (std::string part : SplitList(Lower(s)))
    {
        // Lets the constants' full spelling through: "BLEND_COLORADD" is read as "coloradd".
        if (part.compare(0, 6, "blend_") == 0)
            part = part.substr(6);
        if (part == "coloradd")
            blend |= BLEND_COLORADD;
        else if (part == "alphablend")
            blend |= BLEND_ALPHABLEND;
        else if (part == "zwrite")
            blend |= BLEND_ZWRITE;
        else if (part == "default")
            blend |= BLEND_DEFAULT;
        else if (part == "default_z")
            blend |= BLEND_DEFAULT_Z;
        else if (part != "colormul" && part != "alphaadd" && part != "nozwrite")
            return false;
    }
    *out = blend;
    return true;
}

// A number, or names joined by commas: "FORWARD,LOOP", "PINGPONG".
bool ParseMode(const std::string& s, int* out)
{
    if (ParseInt(s, out))
        return true;
    // The names replace the default mode instead of adding to it: "FORWARD" alone gives 0 and so
    // drops the loop that VisualRes starts with. The negative names add nothing and cancel
    // nothing, so "LOOP,NOLOOP" still loops.
    int mode = 0;
    for (const std::string& part : SplitList(Lower(s)))
    {
        if (part == "reverse" || part == "rev")
            mode |= HGEANIM_REV;
        else if (part == "pingpong")
            mode |= HGEANIM_PINGPONG;
        else if (part == "loop")
            mode |= HGEANIM_LOOP;
        else if (part != "forward" && part != "fwd" && part != "nopingpong" && part != "noloop")
            return false;
    }
    *out = mode;
    return true;
}

// Group 0 in a request means every group. A resource that is itself in group 0 is matched by that
// request only.
bool InGroup(int resGroup, int group)
{
    return group == 0 || resGroup == group;
}
} // namespace

// The records live in std::map, whose elements do not move when others are added, so references to
// them stay valid while loading one resource inserts another.
struct hgeResourceManager::Impl
{
    struct TextureRes
    {
        std::string filename;
        int group = 0;
        // Owned by this record: Purge and Clear free it.
        HTEXTURE tex = 0;
        bool tried = false; // a failed load is not repeated until Purge
    };

    // Sprites and animations share their keys.
    struct VisualRes
    {
        std::string texture; // a Texture block's name, else a file
        int group = 0;
        // Without a rect the object covers the whole texture, measured when the object is first
        // built.
        bool hasRect = false;
        float rect[4] = {0, 0, 0, 0};
        float hot[2] = {0, 0};
        int blend = BLEND_DEFAULT;
        DWORD color = 0xFFFFFFFF;
        float z = 0.5f;
        bool flip[2] = {false, false};
        int frames = 1;
        float fps = 0.0f;
        int mode = HGEANIM_FWD | HGEANIM_LOOP;
        // The map that holds the record decides which of the two is filled: sprites or anims.
        std::unique_ptr<hgeSprite> sprite;
        std::unique_ptr<hgeAnimation> anim;
    };

    struct FontRes
    {
        std::string filename;
        int group = 0;
        // These record which keys the script gave; the others are never applied, so the font keeps
        // its own defaults for them.
        bool hasTracking = false, hasSpacing = false, hasScale = false, hasColor = false, hasBlend = false;
        float tracking = 0, spacing = 1, scale = 1;
        DWORD color = 0xFFFFFFFF;
        int blend = BLEND_DEFAULT;
        // A font owns its bitmap outside the texture maps, so Purge leaves this mark for
        // EnsureFont to load it again.
        bool purged = false;
        std::unique_ptr<hgeFont> font;
    };

    struct ParticleRes
    {
        std::string filename;
        // A key into sprites, looked up when the system is requested, so the two blocks may stand
        // in either order in the script.
        std::string sprite;
        int group = 0;
        std::unique_ptr<hgeParticleSystem> system;
    };

    struct TableRes
    {
        std::string filename;
        int group = 0;
        std::unique_ptr<hgeStringTable> table;
    };

    HGE* hge = nullptr;
    std::string script;
    std::map<std::string, TextureRes> textures;
    std::map<std::string, TextureRes> files; // undeclared names given to GetTexture or `texture`
    std::map<std::string, VisualRes> sprites;
    std::map<std::string, VisualRes> anims;
    std::map<std::string, FontRes> fonts;
    std::map<std::string, ParticleRes> particles;
    std::map<std::string, TableRes> tables;

    void Log(const char* what, int line, const std::string& detail)
    {
        if (hge)
            hge->System_Log("Resource script %s, line %d: %s%s", script.c_str(), line, what, detail.c_str());
    }

    // Ends the life of every object and texture the Get methods handed out; callers must ask again
    // afterwards.
    void Clear()
    {
        // Particle systems point at sprites; objects before textures.
        particles.clear();
        tables.clear();
        fonts.clear();
        anims.clear();
        sprites.clear();
        for (auto* map : {&textures, &files})
        {
            for (auto& it : *map)
                if (it.second.tex && hge)
                    hge->Texture_Free(it.second.tex);
            map->clear();
        }
    }

    bool LoadTexture(TextureRes& t)
    {
        if (t.tex)
            return true;
        if (t.tried || !hge)
            return false;
        // Set before the attempt, so a missing file costs one load and one log line, not one per
        // request.
        t.tried = true;
        t.tex = hge->Texture_Load(t.filename.c_str());
        if (!t.tex)
            hge->System_Log("Resource manager: texture %s cannot be loaded.", t.filename.c_str());
        return t.tex != 0;
    }

    // A declared name wins over a file of the same name. The group counts only when a new entry is
    // made: asking again with another group does not move the texture. The result is null only
    // when create is false.
    TextureRes* FindTexture(const std::string& name, int group, bool create)
    {
        auto it = textures.find(name);
        if (it != textures.end())
            return &it->second;
        auto file = files.find(name);
        if (file != files.end())
            return &file->second;
        if (!create)
            return nullptr;
        TextureRes& t = files[name];
        t.filename = name;
        t.group = group;
        return &t;
    }

    // The texture a sprite or animation uses, loaded; ok is false when the
    // texture it names could not be loaded.
    HTEXTURE VisualTexture(const VisualRes& r, bool* ok)
    {
        *ok = true;
        // Having no texture is a valid declaration: ok stays true and the handle is 0.
        if (r.texture.empty())
            return 0;
        // Creating on demand means t cannot be null. An undeclared file joins the group of the
        // first resource that names it.
        TextureRes* t = FindTexture(r.texture, r.group, true);
        *ok = LoadTexture(*t);
        return t->tex;
    }

    // Serves both classes through the setters they share. It runs only when an object is built, so
    // later Ensure calls do not undo what a caller has set since.
    template <class T> void Setup(T& obj, const VisualRes& r)
    {
        obj.SetHotSpot(r.hot[0], r.hot[1]);
        obj.SetBlendMode(r.blend);
        obj.SetColor(r.color);
        obj.SetZ(r.z);
        if (r.flip[0] || r.flip[1])
            obj.SetFlip(r.flip[0], r.flip[1]);
    }

    void WholeTexture(HTEXTURE tex, float rect[4])
    {
        rect[0] = rect[1] = 0.0f;
        rect[2] = tex && hge ? static_cast<float>(hge->Texture_GetWidth(tex)) : 0.0f;
        rect[3] = tex && hge ? static_cast<float>(hge->Texture_GetHeight(tex)) : 0.0f;
    }

    // Returns the same object on each call, building it at the first. The texture is fetched every
    // time, because after a purge the load may give another handle. A texture that fails still
    // yields a sprite, with handle 0 and ok false.
    hgeSprite* EnsureSprite(VisualRes& r, bool* ok)
    {
        const HTEXTURE tex = VisualTexture(r, ok);
        if (!r.sprite)
        {
            float rect[4];
            if (r.hasRect)
                std::memcpy(rect, r.rect, sizeof(rect));
            else
                WholeTexture(tex, rect);
            r.sprite.reset(new hgeSprite(tex, rect[0], rect[1], rect[2], rect[3]));
            Setup(*r.sprite, r);
        }
        else if (r.sprite->GetTexture() != tex)
            r.sprite->SetTexture(tex); // loaded again after a purge
        return r.sprite.get();
    }

    // Follows EnsureSprite; the mode is set separately because Setup covers only what sprites have
    // too.
    hgeAnimation* EnsureAnim(VisualRes& r, bool* ok)
    {
        const HTEXTURE tex = VisualTexture(r, ok);
        if (!r.anim)
        {
            float rect[4];
            if (r.hasRect)
                std::memcpy(rect, r.rect, sizeof(rect));
            else
                WholeTexture(tex, rect);
            r.anim.reset(new hgeAnimation(tex, r.frames, r.fps, rect[0], rect[1], rect[2], rect[3]));
            Setup(*r.anim, r);
            r.anim->SetMode(r.mode);
        }
        else if (r.anim->GetTexture() != tex)
            r.anim->SetTexture(tex);
        return r.anim.get();
    }

    hgeFont* EnsureFont(FontRes& r, bool* ok)
    {
        if (!r.font)
        {
            r.font.reset(new hgeFont(r.filename.c_str()));
            if (r.hasTracking)
                r.font->SetTracking(r.tracking);
            if (r.hasSpacing)
                r.font->SetSpacing(r.spacing);
            if (r.hasScale)
                r.font->SetScale(r.scale);
            if (r.hasColor)
                r.font->SetColor(r.color);
            if (r.hasBlend)
                r.font->SetBlendMode(r.blend);
        }
        else if (r.purged)
            r.font->ReloadTexture();
        // Cleared even if the reload failed, so a missing bitmap is not tried again until the next
        // Purge.
        r.purged = false;
        *ok = r.font->IsLoaded() && r.font->GetTexture() != 0;
        return r.font.get();
    }

    hgeParticleSystem* EnsureParticles(ParticleRes& r, bool* ok)
    {
        *ok = true;
        // The sprite is ensured even when the system already exists, which gives it its texture
        // back after a purge. The system keeps this pointer, so the sprite must outlive it.
        hgeSprite* sprite = nullptr;
        auto it = sprites.find(r.sprite);
        if (it != sprites.end())
            sprite = EnsureSprite(it->second, ok);
        else
        {
            *ok = false;
            // Reported only while the system is not yet built, so once per record. The system is
            // then built with a null sprite and draws nothing.
            if (!r.system && hge)
                hge->System_Log("Resource manager: particle system of %s names no declared sprite %s.",
                                r.filename.c_str(), r.sprite.c_str());
        }
        if (!r.system)
            r.system.reset(new hgeParticleSystem(r.filename.c_str(), sprite));
        return r.system.get();
    }

    // A table that could not be read is kept and not read again; Purge does not touch tables, so
    // another attempt needs ChangeScript.
    hgeStringTable* EnsureTable(TableRes& r, bool* ok)
    {
        if (!r.table)
            r.table.reset(new hgeStringTable(r.filename.c_str()));
        *ok = r.table->IsLoaded();
        return r.table.get();
    }

    void Parse(const char* data, size_t length);
    void Declare(const std::string& type, const std::string& name, int line,
                 const std::vector<std::pair<std::string, std::string>>& keys);
};

// Works through the text in two passes: the first blanks comments, the second cuts blocks of the
// form "Type name { key = value; ... }" and hands each to Declare. Faulty pieces are logged and
// skipped, and blocks already declared stay.
void hgeResourceManager::Impl::Parse(const char* data, size_t length)
{
    // Comment lines (';' first) are blanked so that ';' may separate keys
    // everywhere else; line numbers stay as in the file.
    std::string text(data, length);
    // True while only blanks have been seen on the line. "  ; note" is thus a comment, while the
    // ';' in "a = 1; b = 2" separates keys. Blanking also keeps a brace inside a comment from
    // opening or closing a block.
    bool lineStart = true;
    bool inComment = false;
    for (char& c : text)
    {
        if (c == '\n')
        {
            lineStart = true;
            inComment = false;
            continue;
        }
        if (inComment)
            c = ' ';
        else if (lineStart && c == ';')
        {
            inComment = true;
            c = ' ';
        }
        else if (c != ' ' && c != '\t' && c != '\r')
            lineStart = false;
    }

    size_t pos = 0;
    int line = 1;
    // Counts each line feed it passes; code that moves pos over line feeds by other means must
    // adjust line itself.
    auto skipBlanks = [&]()
    {
        while (pos < text.size() &&
               (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\r' || text[pos] == '\n'))
        {
            if (text[pos] == '\n')
                ++line;
            ++pos;
        }
    };
    // Stops at braces too, so "Sprite hero{" needs no space. At a brace it returns an empty string
    // without moving pos.
    auto word = [&]()
    {
        const size_t start = pos;
        while (pos < text.size() && text[pos] != ' ' && text[pos] != '\t' && text[pos] != '\r' &&
               text[pos] != '\n' && text[pos] != '{' && text[pos] != '}')
            ++pos;
        return text.substr(start, pos - start);
    };

    for (;;)
    {
        skipBlanks();
        if (pos >= text.size())
            break;
        // Taken before the name and brace are read, so messages point to the line where the block
        // begins.
        const int blockLine = line;
        const std::string type = word();
        skipBlanks();
        const std::string name = word();
        skipBlanks();
        if (type.empty() || name.empty() || pos >= text.size() || text[pos] != '{')
        {
            Log("expected 'Type name { ... }', skipped: ", blockLine, type + " " + name);
            // Each branch moves pos forward, which the loop needs to end, since word may have
            // consumed nothing.
            if (pos < text.size() && text[pos] == '{')
            {
                // A block without a name: skip all of it.
                const size_t close = text.find('}', pos);
                const size_t stop = close == std::string::npos ? text.size() : close + 1;
                // Walks instead of jumping, so that the lines inside the skipped block are
                // counted.
                for (; pos < stop; ++pos)
                    if (text[pos] == '\n')
                        ++line;
            }
            else if (pos < text.size() && text[pos] == '}')
                ++pos;
            else
            {
                const size_t nl = text.find('\n', pos);
                pos = nl == std::string::npos ? text.size() : nl;
            }
            continue;
        }
        ++pos;
        // The first '}' ends the block: blocks do not nest, and a value cannot contain that
        // character.
        const size_t close = text.find('}', pos);
        if (close == std::string::npos)
        {
            Log("missing '}' for ", blockLine, name);
            // Without a closing brace the end of the block is unknown, so parsing stops here;
            // earlier blocks remain declared.
            break;
        }
        std::vector<std::pair<std::string, std::string>> keys;
        int keyLine = line;
        size_t start = pos;
        // Runs up to and including the brace, so a last statement without ';' is stored too: "{ x
        // = 1; y = 2 }" gives two keys.
        for (size_t i = pos; i <= close; ++i)
        {
            if (i == close || text[i] == ';' || text[i] == '\n')
            {
                const std::string statement = Trim(text.substr(start, i - start));
                if (!statement.empty())
                {
                    // Splits at the first '=', so a value may contain more of them. Keys are
                    // lowered for comparison, but values keep their case, as file names may need
                    // it.
                    const size_t eq = statement.find('=');
                    if (eq == std::string::npos)
                        Log("expected 'key = value' in ", keyLine, name + ": " + statement);
                    else
                        keys.emplace_back(Lower(Trim(statement.substr(0, eq))),
                                          Trim(statement.substr(eq + 1)));
                }
                start = i + 1;
            }
            // Counted after the statement is handled, so a statement ended by a line feed is
            // reported on its own line.
            if (i < close && text[i] == '\n')
                ++keyLine;
        }
        // The loop above passed line feeds without skipBlanks, so the outer count catches up here.
        line = keyLine;
        pos = close + 1;
        Declare(type, name, blockLine, keys);
    }
}

// Checks one block and stores it in the map of its kind. Types and keys ignore case, names do not.
// The first declaration of a name wins within its map, so a texture and a sprite may share one.
// Among repeated keys the last valid one usually counts, since keys are applied in order.
void hgeResourceManager::Impl::Declare(const std::string& type, const std::string& name, int line,
                                       const std::vector<std::pair<std::string, std::string>>& keys)
{
    const std::string kind = Lower(type);
    auto badValue = [&](const std::string& key, const std::string& value)
    { Log("bad value, key skipped: ", line, name + "." + key + " = " + value); };
    auto unknownKey = [&](const std::string& key) { Log("unknown key skipped: ", line, name + "." + key); };
    auto duplicate = [&]()
    {
        Log("duplicate name, later one skipped: ", line, type + " " + name);
        return;
    };
    // Returns true whenever the key is resgroup, even with a bad value, which it logs itself; that
    // ends the caller's else-if chain without a second message.
    auto group = [&](const std::string& key, const std::string& value, int* out)
    {
        if (key != "resgroup")
            return false;
        if (!ParseInt(value, out))
            badValue(key, value);
        return true;
    };

    if (kind == "texture")
    {
        if (textures.count(name))
            return duplicate();
        TextureRes r;
        for (const auto& kv : keys)
        {
            if (kv.first == "filename")
                r.filename = kv.second;
            else if (group(kv.first, kv.second, &r.group))
                ;
            else if (kv.first == "mipmap")
                ; // mipmaps are not used
            else
                unknownKey(kv.first);
        }
        // Nothing has been stored yet, so a block without a file name, or with an empty one,
        // leaves no record.
        if (r.filename.empty())
        {
            Log("texture without filename skipped: ", line, name);
            return;
        }
        textures[name] = r;
    }
    else if (kind == "sprite" || kind == "animation")
    {
        // frames, fps and mode belong to animations; in a sprite block they are reported as
        // unknown keys.
        const bool anim = kind == "animation";
        auto& map = anim ? anims : sprites;
        if (map.count(name))
            return duplicate();
        // The record exists before its keys are read, so a block whose keys are all refused still
        // declares a resource with the defaults.
        VisualRes& r = map[name];
        for (const auto& kv : keys)
        {
            const std::string& k = kv.first;
            const std::string& v = kv.second;
            bool good = true;
            if (k == "texture")
                r.texture = v;
            else if (k == "rect")
            {
                float rect[4];
                // The position may be negative but the size may not. "0,0,32,48" is taken;
                // "0,0,-1,48" is refused as a whole and leaves hasRect false if no earlier rect
                // was given.
                good = ParseFloats(v, rect, 4) && std::fabs(rect[0]) <= kMaxCoordinate &&
                       std::fabs(rect[1]) <= kMaxCoordinate && rect[2] >= 0 && rect[2] <= kMaxCoordinate &&
                       rect[3] >= 0 && rect[3] <= kMaxCoordinate;
                if (good)
                {
                    std::copy(rect, rect + 4, r.rect);
                    r.hasRect = true;
                }
            }
            else if (k == "hotspot")
            {
                float hot[2];
                good = ParseFloats(v, hot, 2) && std::fabs(hot[0]) <= kMaxCoordinate &&
                       std::fabs(hot[1]) <= kMaxCoordinate;
                if (good)
                    std::copy(hot, hot + 2, r.hot);
            }
            else if (k == "blendmode")
                good = ParseBlend(v, &r.blend);
            else if (k == "color")
                good = ParseColor(v, &r.color);
            else if (k == "z")
                good = ParseFloatIn(v, -kMaxCoordinate, kMaxCoordinate, &r.z);
            else if (k == "flip")
            {
                const std::vector<std::string> parts = SplitList(v);
                good =
                    parts.size() == 2 && ParseBool(parts[0], &r.flip[0]) && ParseBool(parts[1], &r.flip[1]);
            }
            else if (group(k, v, &r.group))
                ;
            else if (anim && k == "frames")
                good = ParseIntIn(v, 1, kMaxFrames, &r.frames);
            else if (anim && k == "fps")
                good = ParseFloatIn(v, 0.0f, kMaxFps, &r.fps);
            else if (anim && k == "mode")
                good = ParseMode(v, &r.mode);
            else
                unknownKey(k);
            if (!good)
                badValue(k, v);
        }
        if (r.frames <= 0)
            r.frames = 1;
    }
    else if (kind == "font")
    {
        if (fonts.count(name))
            return duplicate();
        FontRes r;
        for (const auto& kv : keys)
        {
            const std::string& k = kv.first;
            const std::string& v = kv.second;
            // The chained assignments below set the has flag and good together, so a refused value
            // is logged and also not applied to the font.
            bool good = true;
            if (k == "filename")
                r.filename = v;
            else if (group(k, v, &r.group))
                ;
            else if (k == "tracking")
                good = r.hasTracking = ParseFloatIn(v, -kMaxCoordinate, kMaxCoordinate, &r.tracking);
            else if (k == "spacing")
                good = r.hasSpacing = ParseFloatIn(v, 0.0f, kMaxFontFactor, &r.spacing);
            else if (k == "scale")
                good = r.hasScale = ParseFloatIn(v, 0.0f, kMaxFontFactor, &r.scale);
            else if (k == "color")
                good = r.hasColor = ParseColor(v, &r.color);
            else if (k == "blendmode")
                good = r.hasBlend = ParseBlend(v, &r.blend);
            else
                unknownKey(k);
            if (!good)
                badValue(k, v);
        }
        if (r.filename.empty())
        {
            Log("font without filename skipped: ", line, name);
            return;
        }
        // Moved because the unique_ptr inside makes the record impossible to copy.
        fonts[name] = std::move(r);
    }
    else if (kind == "particle")
    {
        if (particles.count(name))
            return duplicate();
        ParticleRes r;
        for (const auto& kv : keys)
        {
            if (kv.first == "filename")
                r.filename = kv.second;
            else if (kv.first == "sprite")
                r.sprite = kv.second;
            else if (group(kv.first, kv.second, &r.group))
                ;
            else
                unknownKey(kv.first);
        }
        if (r.filename.empty())
        {
            Log("particle system without filename skipped: ", line, name);
            return;
        }
        particles[name] = std::move(r);
    }
    else if (kind == "stringtable")
    {
        if (tables.count(name))
            return duplicate();
        TableRes r;
        for (const auto& kv : keys)
        {
            if (kv.first == "filename")
                r.filename = kv.second;
            else if (group(kv.first, kv.second, &r.group))
                ;
            else
                unknownKey(kv.first);
        }
        if (r.filename.empty())
        {
            Log("string table without filename skipped: ", line, name);
            return;
        }
        tables[name] = std::move(r);
    }
    else
        Log("unknown resource type skipped: ", line, type + " " + name);
}

hgeResourceManager::hgeResourceManager(const char* scriptname) : m_impl(new Impl)
{
    m_impl->hge = hgeCreate(HGE_VERSION);
    ChangeScript(scriptname);
}

hgeResourceManager::~hgeResourceManager()
{
    // Clear needs the engine to free textures, so the release comes after it.
    Lock lock(platform::EngineMutex());
    m_impl->Clear();
    if (m_impl->hge)
        m_impl->hge->Release();
}

void hgeResourceManager::ChangeScript(const char* scriptname)
{
    Lock lock(platform::EngineMutex());
    Impl& d = *m_impl;
    // The old resources go first, whatever happens next: a null name or an unreadable script
    // leaves the manager empty.
    d.Clear();
    d.script = scriptname ? scriptname : "";
    if (!scriptname || !d.hge)
        return;
    DWORD size = 0;
    void* data = d.hge->Resource_Load(scriptname, &size);
    if (!data)
    {
        d.hge->System_Log("Resource script %s cannot be read.", scriptname);
        return;
    }
    // The length is passed along because the loaded data is not treated as terminated text.
    d.Parse(static_cast<const char*>(data), size);
    d.hge->Resource_Free(data);
}

// Loads everything in the group and returns false if anything failed, but never stops early. A
// sprite, animation or particle system also pulls in what it depends on from other groups.
bool hgeResourceManager::Precache(int groupid)
{
    Lock lock(platform::EngineMutex());
    Impl& d = *m_impl;
    bool all = true;
    bool ok = true;
    // LoadTexture stands before the && so that an earlier failure does not skip the remaining
    // loads.
    for (auto* map : {&d.textures, &d.files})
        for (auto& it : *map)
            if (InGroup(it.second.group, groupid))
                all = d.LoadTexture(it.second) && all;
    for (auto& it : d.sprites)
        if (InGroup(it.second.group, groupid))
        {
            d.EnsureSprite(it.second, &ok);
            all = all && ok;
        }
    for (auto& it : d.anims)
        if (InGroup(it.second.group, groupid))
        {
            d.EnsureAnim(it.second, &ok);
            all = all && ok;
        }
    for (auto& it : d.fonts)
        if (InGroup(it.second.group, groupid))
        {
            d.EnsureFont(it.second, &ok);
            all = all && ok;
        }
    for (auto& it : d.particles)
        if (InGroup(it.second.group, groupid))
        {
            d.EnsureParticles(it.second, &ok);
            all = all && ok;
        }
    for (auto& it : d.tables)
        if (InGroup(it.second.group, groupid))
        {
            d.EnsureTable(it.second, &ok);
            all = all && ok;
        }
    return all;
}

// Selects by the group of the texture, not of the sprites using it. Such a sprite keeps the freed
// handle until GetSprite, GetAnimation or Precache passes it through its Ensure method, so callers
// must fetch it again before drawing.
void hgeResourceManager::Purge(int groupid)
{
    Lock lock(platform::EngineMutex());
    Impl& d = *m_impl;
    for (auto* map : {&d.textures, &d.files})
        for (auto& it : *map)
        {
            Impl::TextureRes& t = it.second;
            if (!InGroup(t.group, groupid))
                continue;
            if (t.tex && d.hge)
                d.hge->Texture_Free(t.tex);
            t.tex = 0;
            // Forgetting the attempt gives a file that failed earlier another chance.
            t.tried = false;
        }
    // Fonts not yet built hold no bitmap and load it when first requested.
    for (auto& it : d.fonts)
        if (InGroup(it.second.group, groupid) && it.second.font)
        {
            it.second.font->FreeTexture();
            it.second.purged = true;
        }
}

// An undeclared name is taken as a file name, and only then does resgroup matter. The manager
// keeps ownership of the handle; freeing it elsewhere would make Purge or Clear free it twice.
HTEXTURE hgeResourceManager::GetTexture(const char* name, int resgroup)
{
    if (!name || !*name)
        return 0;
    Lock lock(platform::EngineMutex());
    Impl::TextureRes* t = m_impl->FindTexture(name, resgroup, true);
    m_impl->LoadTexture(*t);
    return t->tex;
}

// Null means a null or undeclared name. A declared sprite is returned even if its texture failed
// to load.
hgeSprite* hgeResourceManager::GetSprite(const char* name)
{
    if (!name)
        return nullptr;
    Lock lock(platform::EngineMutex());
    auto it = m_impl->sprites.find(name);
    // Required by EnsureSprite but not passed on; only Precache reports load failures to its
    // caller.
    bool ok;
    return it == m_impl->sprites.end() ? nullptr : m_impl->EnsureSprite(it->second, &ok);
}

hgeAnimation* hgeResourceManager::GetAnimation(const char* name)
{
    if (!name)
        return nullptr;
    Lock lock(platform::EngineMutex());
    auto it = m_impl->anims.find(name);
    bool ok;
    return it == m_impl->anims.end() ? nullptr : m_impl->EnsureAnim(it->second, &ok);
}

// After a purge this call is also what loads the font's bitmap again.
hgeFont* hgeResourceManager::GetFont(const char* name)
{
    if (!name)
        return nullptr;
    Lock lock(platform::EngineMutex());
    auto it = m_impl->fonts.find(name);
    bool ok;
    return it == m_impl->fonts.end() ? nullptr : m_impl->EnsureFont(it->second, &ok);
}

// There is one system per name, so all callers share its position and particles; independent
// emitters need copies of it.
hgeParticleSystem* hgeResourceManager::GetParticleSystem(const char* name)
{
    if (!name)
        return nullptr;
    Lock lock(platform::EngineMutex());
    auto it = m_impl->particles.find(name);
    bool ok;
    return it == m_impl->particles.end() ? nullptr : m_impl->EnsureParticles(it->second, &ok);
}

// A table that could not be read is still returned, so a non-null result does not prove that it
// was loaded.
hgeStringTable* hgeResourceManager::GetStringTable(const char* name)
{
    if (!name)
        return nullptr;
    Lock lock(platform::EngineMutex());
    auto it = m_impl->tables.find(name);
    bool ok;
    return it == m_impl->tables.end() ? nullptr : m_impl->EnsureTable(it->second, &ok);
}
