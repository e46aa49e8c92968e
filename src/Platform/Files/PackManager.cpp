/*
 * Serves named files out of an ordered list of attached zip archives, inflated and, where needed,
 * deciphered. Attach walks an archive's directory once and indexes its entries by lower-cased
 * name; Read and Contains consult that index, and Read then seeks straight to the saved position.
 * Packs are searched in attach order, and the first that has the name answers. One mutex guards
 * the list, and Read holds it through decompression because an unzip handle has a single current
 * entry that two readers would move under each other.
 */
#include "Platform/Files/PackManager.h"

#include "Platform/Files/AsciiCase.h"

#include "Platform/Files/FileSystem.h"
#include "Platform/Log/Log.h"

#include <filesystem>
#include <minizip/unzip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <unordered_map>

namespace platform
{
namespace files
{
namespace
{
// Entries larger than this are refused: a damaged or hostile size field must
// not make us allocate or inflate without end.
const ZPOS64_T kMaxEntrySize = 512ull * 1024 * 1024;

using platform::LowerAscii;

// Entry names and queries share one form: '/' separators, no duplicates, no
// leading "/" or "./".
std::string EntryKey(const std::string& name)
{
    std::string key = NormalizePath(name);
    // Stripping one prefix can expose the other, so this repeats until neither is left:
    // "/./Data/a.lua" becomes "./Data/a.lua", then "Data/a.lua". Letter case is kept.
    for (;;)
    {
        if (!key.empty() && key[0] == '/')
            key.erase(0, 1);
        else if (key.compare(0, 2, "./") == 0)
            key.erase(0, 2);
        else
            break;
    }
    return key;
}

// Traditional zip encryption. The unzip library as shipped refuses passwords,
// so encrypted entries are read raw and deciphered and inflated here.
class CZipCipher
{
  public:
    // The state starts from fixed constants and absorbs the password byte by byte. Decrypt then
    // moves it on, so each entry needs a fresh cipher.
    explicit CZipCipher(const std::string& password)
    {
        for (char c : password)
            Update(static_cast<unsigned char>(c));
    }
    // Works in place and must start at the first header byte: the key stream depends on every
    // plain byte before it.
    void Decrypt(unsigned char* data, size_t size)
    {
        for (size_t i = 0; i < size; ++i)
        {
            // Masked to 16 bits, so the product below is at most 65535 * 65534 = 4294770690, which
            // still fits 32 bits unsigned.
            const unsigned temp = static_cast<unsigned>(m_keys[2] & 0xffffu) | 2u;
            data[i] = static_cast<unsigned char>(data[i] ^ (((temp * (temp ^ 1u)) >> 8) & 0xffu));
            // By now data[i] holds the plain byte, which is what the keys must absorb.
            Update(data[i]);
        }
    }

  private:
    // One bare table step of CRC-32, without the inversions before and after that zlib's crc32()
    // adds.
    static uint32_t Crc(uint32_t crc, unsigned byte)
    {
        return static_cast<uint32_t>(get_crc_table()[(crc ^ byte) & 0xffu]) ^ (crc >> 8);
    }
    void Update(unsigned char c)
    {
        // The order matters: each key is updated from the new value of the one before it.
        m_keys[0] = Crc(m_keys[0], c);
        m_keys[1] = (m_keys[1] + (m_keys[0] & 0xffu)) * 134775813u + 1u;
        m_keys[2] = Crc(m_keys[2], (m_keys[1] >> 24) & 0xffu);
    }
    uint32_t m_keys[3] = {0x12345678u, 0x23456789u, 0x34567890u};
};

// An encrypted entry's compressed size includes these leading bytes; the body follows them.
const size_t kCipherHeaderSize = 12;

struct SEntry
{
    std::string name; // normalised, original case
    // Saved directory position, so a read need not scan the archive again.
    unz64_file_pos position;
    bool encrypted;
};
} // namespace

// One open archive and its index. Reading moves the handle's current entry, so callers hold the
// manager's mutex.
struct CPackManager::SPack
{
    std::string given;    // normalised name passed to Attach
    std::string resolved; // native path opened
    std::string password;
    unzFile zip = nullptr;
    ZPOS64_T fileSize = 0; // no entry's stored bytes can exceed the archive itself
    // Lower-cased key -> entries with that key, sorted by name in byte order.
    std::unordered_map<std::string, std::vector<SEntry>> entries;

    ~SPack()
    {
        // Null when Attach gave up before or while opening the archive.
        if (zip)
            unzClose(zip);
    }

    // An exact-case name wins, else the first in byte order: with "Data/A.txt" and "data/a.txt"
    // present, "DATA/a.txt" gives "Data/A.txt". The pointer refers into the index and lives no
    // longer than the pack.
    const SEntry* Find(const std::string& name) const
    {
        const std::string key = EntryKey(name);
        auto it = entries.find(LowerAscii(key));
        if (it == entries.end())
            return nullptr;
        for (const SEntry& entry : it->second)
            if (entry.name == key)
                return &entry;
        // Never empty: a key is only created by adding an entry to it.
        return &it->second.front();
    }

    // Leaves out untouched unless the whole entry was read and verified.
    bool ReadEntry(const SEntry& entry, const std::string& name, std::vector<unsigned char>& out)
    {
        if (unzGoToFilePos64(zip, &entry.position) != UNZ_OK)
        {
            platform::logging::Printf("pack %s: cannot seek to entry %s", given.c_str(), entry.name.c_str());
            return false;
        }
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return false;
        if (info.uncompressed_size > kMaxEntrySize)
        {
            platform::logging::Printf("pack %s: entry %s is too large (%llu bytes)", given.c_str(),
                                      entry.name.c_str(),
                                      static_cast<unsigned long long>(info.uncompressed_size));
            return false;
        }
        // Stored bytes live inside the archive; deflate cannot expand past about
        // 1032:1, and stored data not at all (less the cipher header when
        // encrypted): a size beyond that is a damaged header, not a reason to allocate.
        const ZPOS64_T body = info.compressed_size;
        // The condition keeps the unsigned subtraction from wrapping below 12 bytes. A stored
        // encrypted entry of 112 bytes must yield 112 - 12 = 100; a deflated body of 10 bytes may
        // claim at most 10 * 1032 + 64 = 10384.
        const ZPOS64_T storedBody =
            entry.encrypted ? (body >= kCipherHeaderSize ? body - kCipherHeaderSize : 0) : body;
        if (body > fileSize || (entry.encrypted && body < kCipherHeaderSize) ||
            (info.compression_method == Z_DEFLATED && info.uncompressed_size > storedBody * 1032 + 64) ||
            (info.compression_method == 0 && info.uncompressed_size != storedBody))
        {
            platform::logging::Printf("pack %s: entry %s has inconsistent sizes", given.c_str(),
                                      entry.name.c_str());
            return false;
        }
        if (entry.encrypted && password.empty())
        {
            platform::logging::Printf("pack %s: entry %s is encrypted and no password was given",
                                      given.c_str(), entry.name.c_str());
            return false;
        }
        std::vector<unsigned char> data;
        const bool ok = entry.encrypted ? ReadEncrypted(info, data) : ReadPlain(info, data);
        if (!ok)
        {
            platform::logging::Printf("pack %s: entry %s is damaged%s", given.c_str(), name.c_str(),
                                      entry.encrypted ? " or the password is wrong" : "");
            return false;
        }
        out.swap(data);
        return true;
    }

    // Lets the library inflate block by block. The reservation relies on ReadEntry having checked
    // the claimed size first.
    bool ReadPlain(const unz_file_info64& info, std::vector<unsigned char>& data)
    {
        if (unzOpenCurrentFile(zip) != UNZ_OK)
            return false;
        data.reserve(static_cast<size_t>(info.uncompressed_size));
        unsigned char block[65536];
        bool ok = true;
        for (;;)
        {
            int got = unzReadCurrentFile(zip, block, sizeof block);
            if (got < 0)
            {
                ok = false;
                break;
            }
            if (got == 0)
                break;
            if (data.size() + static_cast<size_t>(got) > info.uncompressed_size)
            {
                ok = false; // more data than the header admits
                break;
            }
            data.insert(data.end(), block, block + got);
        }
        // Closing checks the CRC once everything was read.
        if (unzCloseCurrentFile(zip) != UNZ_OK)
            ok = false;
        // An entry that ends short of its declared size fails too.
        return ok && data.size() == info.uncompressed_size;
    }

    bool ReadEncrypted(const unz_file_info64& info, std::vector<unsigned char>& data)
    {
        if (info.compression_method != 0 && info.compression_method != Z_DEFLATED)
            return false;
        // ReadEntry capped the uncompressed size; this caps the raw buffer as well, and keeps its
        // length within zlib's 32-bit counts.
        if (info.compressed_size < kCipherHeaderSize || info.compressed_size > kMaxEntrySize)
            return false;
        int method = 0;
        int level = 0;
        // The last argument asks for raw mode: bytes come as stored, neither inflated nor checked
        // against the CRC, which Decipher does itself.
        if (unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK)
            return false;
        std::vector<unsigned char> raw(static_cast<size_t>(info.compressed_size));
        size_t have = 0;
        bool ok = true;
        while (have < raw.size())
        {
            unsigned chunk = static_cast<unsigned>(std::min<size_t>(raw.size() - have, 1u << 20));
            int got = unzReadCurrentFile(zip, raw.data() + have, chunk);
            // Zero here means the data ended before the declared size; treating it as failure also
            // keeps the loop from spinning.
            if (got <= 0)
            {
                ok = false;
                break;
            }
            have += static_cast<size_t>(got);
        }
        unzCloseCurrentFile(zip);
        if (!ok)
            return false;

        return Decipher(info, raw, data);
    }

    // Needs at least the 12 header bytes in raw, which ReadEncrypted ensures, and overwrites raw
    // with the plain bytes.
    bool Decipher(const unz_file_info64& info, std::vector<unsigned char>& raw,
                  std::vector<unsigned char>& data) const
    {
        CZipCipher cipher(password);
        cipher.Decrypt(raw.data(), raw.size());
        // The last header byte is a check on the password: the CRC's top byte, or
        // the time's when the sizes follow the data.
        const unsigned check = (info.flag & 8) ? (info.dosDate >> 8) & 0xffu : (info.crc >> 24) & 0xffu;
        // With CRC 0xA1B2C3D4 the expected byte is 0xA1. A wrong password still matches about once
        // in 256, so the full CRC below has the final say.
        if (raw[kCipherHeaderSize - 1] != check)
            return false;

        const unsigned char* body = raw.data() + kCipherHeaderSize;
        const size_t bodySize = raw.size() - kCipherHeaderSize;
        std::vector<unsigned char> plain(static_cast<size_t>(info.uncompressed_size));
        if (info.compression_method == 0)
        {
            if (bodySize != plain.size())
                return false;
            std::copy(body, body + bodySize, plain.begin());
        }
        else
        {
            z_stream stream = {};
            // Negative window bits select raw deflate, as zip entries carry no zlib header or
            // trailer.
            if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
                return false;
            stream.next_in = const_cast<Bytef*>(body);
            stream.avail_in = static_cast<uInt>(bodySize);
            // A spare output byte lets an entry longer than its header claims show up.
            unsigned char spare = 0;
            // An empty vector may have a null data pointer. If inflate fills the spare byte,
            // total_out is 1 instead of 0 and the entry is refused.
            stream.next_out = plain.empty() ? &spare : plain.data();
            stream.avail_out = plain.empty() ? 1u : static_cast<uInt>(plain.size());
            // All input and output space is supplied at once, so any status but stream end means
            // truncated, corrupt or overlong data.
            int status = inflate(&stream, Z_FINISH);
            const bool complete = status == Z_STREAM_END && stream.total_out == plain.size();
            inflateEnd(&stream);
            if (!complete)
                return false;
        }
        const uLong crc = crc32(0L, plain.data(), static_cast<uInt>(plain.size()));
        if (crc != info.crc)
            return false;
        data.swap(plain);
        return true;
    }
};

CPackManager::CPackManager() = default;

// Defined here because destroying the list needs the complete SPack.
CPackManager::~CPackManager() = default;

// The pack is built completely before the lock is taken, so a failure leaves the attached list
// unchanged and readers are not held up by the directory walk.
bool CPackManager::Attach(const std::string& file, const std::string& password)
{
    const std::string resolved = ResolvePath(file);
    if (resolved.empty())
    {
        platform::logging::Printf("pack %s: file not found", file.c_str());
        return false;
    }
    std::unique_ptr<SPack> pack(new SPack);
    pack->given = NormalizePath(file);
    pack->resolved = resolved;
    pack->password = password;
    std::error_code error;
    pack->fileSize = std::filesystem::file_size(resolved, error);
    if (error)
    {
        platform::logging::Printf("pack %s: not a readable file", file.c_str());
        return false;
    }
    pack->zip = unzOpen64(resolved.c_str());
    if (!pack->zip)
    {
        platform::logging::Printf("pack %s: not a readable zip archive", file.c_str());
        return false;
    }

    int status = unzGoToFirstFile(pack->zip);
    while (status == UNZ_OK)
    {
        unz_file_info64 info;
        char name[1024];
        if (unzGetCurrentFileInfo64(pack->zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
        {
            status = UNZ_BADZIPFILE;
            break;
        }
        // Longer names were cut to fit; they cannot be asked for correctly, so skip them.
        if (info.size_filename < sizeof name)
        {
            SEntry entry;
            entry.name = EntryKey(std::string(name, info.size_filename));
            entry.encrypted = (info.flag & 1) != 0;
            // Names ending in '/' are folders, and a name such as "./" reduces to nothing; neither
            // is indexed.
            if (!entry.name.empty() && entry.name.back() != '/' &&
                unzGetFilePos64(pack->zip, &entry.position) == UNZ_OK)
                pack->entries[LowerAscii(entry.name)].push_back(entry);
        }
        status = unzGoToNextFile(pack->zip);
    }
    // Running off the end of the list is the normal finish; any other status discards the whole
    // pack.
    if (status != UNZ_END_OF_LIST_OF_FILE)
    {
        platform::logging::Printf("pack %s: damaged zip directory", file.c_str());
        return false;
    }
    // Stable, so entries with identical names keep directory order and Find returns the earliest.
    for (auto& item : pack->entries)
        std::stable_sort(item.second.begin(), item.second.end(),
                         [](const SEntry& a, const SEntry& b) { return a.name < b.name; });

    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& existing : m_packs)
    {
        if (existing->resolved == pack->resolved)
        {
            existing = std::move(pack); // same file again: new password, same place
            return true;
        }
    }
    m_packs.push_back(std::move(pack));
    return true;
}

void CPackManager::Remove(const std::string& file)
{
    const std::string given = NormalizePath(file);
    const std::string resolved = ResolvePath(file);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_packs.erase(std::remove_if(m_packs.begin(), m_packs.end(),
                                 [&](const std::unique_ptr<SPack>& pack) {
                                     // The given name still matches after the file has gone from
                                     // disk and resolves to ""; the resolved path catches other
                                     // spellings of the same file.
                                     return pack->given == given ||
                                            (!resolved.empty() && pack->resolved == resolved);
                                 }),
                  m_packs.end());
}

void CPackManager::RemoveAll()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_packs.clear();
}

// The first pack holding the name decides: if its entry cannot be read, the result is false and
// later packs are not tried.
bool CPackManager::Read(const std::string& name, std::vector<unsigned char>& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& pack : m_packs)
        if (const SEntry* entry = pack->Find(name))
            return pack->ReadEntry(*entry, name, out);
    return false;
}

// Checks the index only, so it can be true for an entry that Read then refuses.
bool CPackManager::Contains(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& pack : m_packs)
        if (pack->Find(name))
            return true;
    return false;
}
} // namespace files
} // namespace platform
