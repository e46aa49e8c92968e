/*
 * Opens, copies, replaces and finds files for code whose paths may use either slash and the wrong
 * letter case. ResolvePath finds an existing entry by walking the path one component at a time
 * through cached folder listings, while WritePath keeps the spelling given and only normalises
 * separators. The listing cache is shared and guarded by the engine lock; InvalidateCache empties
 * it after changes made here. Content that must not be lost goes through WriteTemporary and then
 * CommitTemporary, so a target holds either its old or its new bytes.
 */
#include "Platform/Files/FileSystem.h"

#include "Platform/Files/EngineMutex.h"
#include "Platform/Types/OsServices.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace platform
{
namespace files
{
namespace
{
// One cached directory listing, sorted in byte order. The directory's inode and
// change time let a listing made stale by someone else's write be noticed.
struct SListing
{
    // Inode numbers are unique only within one device, so the pair identifies the directory.
    dev_t device = 0;
    ino_t inode = 0;
    struct timespec modified = {0, 0};
    std::vector<std::string> entries;
};

// Keyed by absolute folder path. The map has no lock of its own, so it may be touched only while
// EngineMutex is held.
std::unordered_map<std::string, SListing>& ListingCache()
{
    static std::unordered_map<std::string, SListing> cache;
    return cache;
}

// Adding, removing or renaming an entry moves the directory's modification time, so an equal stamp
// means the names can be reused. Writing into an existing file does not move it, and need not, as
// only names are cached.
bool SameStamp(const SListing& listing, const struct stat& st)
{
    return listing.device == st.st_dev && listing.inode == st.st_ino &&
           listing.modified.tv_sec == st.st_mtim.tv_sec && listing.modified.tv_nsec == st.st_mtim.tv_nsec;
}

// Only A-Z are folded, so accented letters in UTF-8 must match byte for byte.
bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

std::string CurrentDirectory()
{
    std::vector<char> buffer(512);
    for (;;)
    {
        if (getcwd(buffer.data(), buffer.size()))
            return buffer.data();
        // ERANGE means the buffer was too small and is worth another try at double the size, until
        // it has passed 1 MiB. Other errors, such as a deleted working directory, give "".
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return std::string();
        buffer.resize(buffer.size() * 2);
    }
}

// The entry of `directory` (a native path, "" for the current directory) that
// `name` names without regard to case; "" when there is none. Caller holds the lock.
std::string MatchEntry(const std::string& directory, const std::string& cacheKey, const std::string& name)
{
    const std::string native = directory.empty() ? std::string(".") : directory;
    struct stat st;
    if (stat(native.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::string();

    auto& cache = ListingCache();
    auto it = cache.find(cacheKey);
    // The stamp was taken before the directory is read, so an entry added during the read shows up
    // as a different stamp on the next call.
    if (it == cache.end() || !SameStamp(it->second, st))
    {
        SListing listing;
        listing.device = st.st_dev;
        listing.inode = st.st_ino;
        listing.modified = st.st_mtim;
        DIR* dir = opendir(native.c_str());
        // Nothing is cached for a folder that cannot be opened, so the next call tries again.
        if (!dir)
            return std::string();
        while (struct dirent* entry = readdir(dir))
        {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            listing.entries.emplace_back(entry->d_name);
        }
        closedir(dir);
        // The binary search below needs this order, and it also makes the choice among several
        // matches repeatable: "readme" picks "README" before "Readme", as 'E' sorts before 'e'.
        std::sort(listing.entries.begin(), listing.entries.end());
        it = cache.insert_or_assign(cacheKey, std::move(listing)).first;
    }

    const std::vector<std::string>& entries = it->second.entries;
    // An exact name wins over any that differs in case.
    if (std::binary_search(entries.begin(), entries.end(), name))
        return name;
    for (const std::string& entry : entries)
        if (EqualNoCase(entry, name))
            return entry;
    return std::string();
}

// Text-mode stream over a binary FILE*: CR LF <-> LF.
struct STextCookie
{
    // Owned by the stream that OpenFile returns; TextClose closes it and frees the cookie.
    FILE* file = nullptr;
    bool pendingCR = false; // a CR ended the last read block; its partner is not yet known
};

// Turns CR LF into LF and passes a lone CR through. If a block ends in CR, the decision waits for
// the next byte: "a\r" yields "a" and sets pendingCR, and a following "\n" then yields a single
// "\n".
ssize_t TextRead(void* cookie, char* buffer, size_t size)
{
    STextCookie* text = static_cast<STextCookie*>(cookie);
    size_t out = 0;
    char block[4096];
    // A block holding nothing but a CR produces no output yet. Returning 0 would be taken as the
    // end of the file, so the loop runs until there is a byte to give.
    while (out == 0 && size > 0)
    {
        if (text->pendingCR)
        {
            text->pendingCR = false;
            int next = getc(text->file);
            if (next == '\n')
            {
                buffer[out++] = '\n';
                continue;
            }
            // The waiting CR had no LF after it, so it is a character of its own. The byte read to
            // find out is put back for the next block.
            buffer[out++] = '\r';
            if (next == EOF)
                break;
            ungetc(next, text->file);
            continue;
        }
        // Reading no more than size bytes is enough to keep buffer from overflowing, since the
        // conversion never makes the text longer. A pending CR always leaves a byte in out and
        // ends the loop, so this read starts with an empty buffer.
        size_t got = fread(block, 1, std::min(size, sizeof block), text->file);
        if (got == 0)
            return ferror(text->file) ? -1 : 0;
        for (size_t i = 0; i < got; ++i)
        {
            if (block[i] != '\r')
                buffer[out++] = block[i];
            else if (i + 1 == got)
                text->pendingCR = true;
            else if (block[i + 1] == '\n')
            {
                buffer[out++] = '\n';
                ++i;
            }
            else
                buffer[out++] = '\r';
        }
    }
    return static_cast<ssize_t>(out);
}

// Reports the caller's byte count, not the larger one on disk: "a\nb" writes four bytes and
// returns 3. Returning 0 tells the stream that the write failed.
ssize_t TextWrite(void* cookie, const char* buffer, size_t size)
{
    STextCookie* text = static_cast<STextCookie*>(cookie);
    char block[8192];
    size_t used = 0;
    for (size_t i = 0; i < size; ++i)
    {
        // One input byte can become two, so room for both is made before it is looked at.
        if (used + 2 > sizeof block)
        {
            if (fwrite(block, 1, used, text->file) != used)
                return 0;
            used = 0;
        }
        if (buffer[i] == '\n')
            block[used++] = '\r';
        block[used++] = buffer[i];
    }
    if (used && fwrite(block, 1, used, text->file) != used)
        return 0;
    return static_cast<ssize_t>(size);
}

// Positions are those of the file on disk, with the CRs counted, and the new one is handed back
// through offset as fopencookie requires.
int TextSeek(void* cookie, off64_t* offset, int whence)
{
    STextCookie* text = static_cast<STextCookie*>(cookie);
    // After a jump the next byte is no longer the partner of the CR that was waiting.
    text->pendingCR = false;
    if (fseeko(text->file, *offset, whence) != 0)
        return -1;
    off_t position = ftello(text->file);
    if (position < 0)
        return -1;
    *offset = position;
    return 0;
}

int TextClose(void* cookie)
{
    STextCookie* text = static_cast<STextCookie*>(cookie);
    // The result is passed on because the last buffered bytes are written here and may fail.
    int result = fclose(text->file);
    delete text;
    return result;
}

bool IsFolderPath(const std::string& native)
{
    struct stat st;
    return stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The data is collected aside and swapped in at the end, so out keeps its old content when this
// fails.
bool ReadNative(const std::string& native, std::vector<unsigned char>& out)
{
    if (native.empty())
        return false;
    FILE* file = OpenRegularFile(native);
    if (!file)
        return false;
    std::vector<unsigned char> data;
    struct stat st;
    // The size is only a hint to save reallocations. The loop reads to the real end, so a file
    // that reports no size or grows meanwhile is still read.
    if (fstat(fileno(file), &st) == 0 && st.st_size > 0)
        data.reserve(static_cast<size_t>(st.st_size));
    unsigned char block[65536];
    bool ok = true;
    for (;;)
    {
        size_t got = fread(block, 1, sizeof block, file);
        data.insert(data.end(), block, block + got);
        // A short count means either the end or an error, and ferror tells which.
        if (got < sizeof block)
        {
            ok = !ferror(file);
            break;
        }
    }
    fclose(file);
    if (ok)
        out.swap(data);
    return ok;
}

// write may take only part of the data, so the rest is sent in further calls. A signal just
// repeats the call, while a count of 0 is treated as failure so the loop cannot spin.
bool WriteAll(int fd, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// The folder part of a native path, "." for a bare name.
std::string FolderOf(const std::string& native)
{
    // "saves/a.dat" gives "saves", and "/a.dat" gives "/" rather than an empty string.
    const size_t slash = native.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : native.substr(0, slash);
}

// So that a rename survives a power cut as well; failures change nothing.
void SyncFolder(const std::string& folder)
{
    // The new name is part of the directory's own data, which syncing the file does not cover.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

// Accepts names ending in ".tmp" and those ending in ".tmp-" plus six letters or digits, the form
// mkostemp gives in WriteTemporary. "save.dat.tmp-a1B2c3" qualifies; a bare ".tmp" does not, since
// something must come before the ending.
bool IsTemporaryName(const std::string& name)
{
    const std::string plain = ".tmp";
    if (name.size() > plain.size() && name.compare(name.size() - plain.size(), plain.size(), plain) == 0)
        return true;
    const std::string marked = ".tmp-";
    const size_t suffix = marked.size() + 6;
    if (name.size() <= suffix || name.compare(name.size() - suffix, marked.size(), marked) != 0)
        return false;
    for (size_t i = name.size() - 6; i < name.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    }
    return true;
}

// Rename that never replaces an existing target: -1 with errno EEXIST when taken.
int RenameNoReplace(const std::string& from, const std::string& to)
{
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // These codes mean that the kernel or file system lacks the operation, so the other ways are
    // tried. The rest are real answers, EEXIST among them, and go to the caller.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return -1;
#endif
    // The file system cannot do it in one step: a hard link fails on a taken name.
    if (link(from.c_str(), to.c_str()) == 0)
    {
        // The file now has both names; dropping the old one completes the move.
        unlink(from.c_str());
        return 0;
    }
    if (errno == EEXIST)
        return -1;
    struct stat st;
    // lstat does not follow links, so a link that points nowhere also counts as a taken name.
    if (lstat(to.c_str(), &st) == 0)
    {
        errno = EEXIST;
        return -1;
    }
    return rename(from.c_str(), to.c_str());
}
} // namespace

// The kind of file is checked on the open descriptor, not on the path, so the file checked is the
// one that is read. With update it is opened for reading and writing, but never created or
// truncated.
FILE* OpenRegularFile(const std::string& native, bool update)
{
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
    const int fd = open(native.c_str(), (update ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        const bool folder = S_ISDIR(st.st_mode);
        close(fd);
        // Set after close, which may change errno itself.
        errno = folder ? EISDIR : ENOENT;
        return nullptr;
    }
    // The flag was needed only for the open; the stream should read in the ordinary blocking way.
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE* file = fdopen(fd, update ? "r+b" : "rb");
    // A failed fdopen does not take over the descriptor, so it must be closed here.
    if (!file)
        close(fd);
    return file;
}

// Backslashes become slashes and runs of them shrink to one: "Data\Tex//a.png" gives
// "Data/Tex/a.png". A trailing slash and any "." or ".." stay.
std::string NormalizePath(const std::string& path)
{
    std::string out;
    out.reserve(path.size());
    for (char c : path)
    {
        if (c == '\\')
            c = '/';
        if (c == '/' && !out.empty() && out.back() == '/')
            continue;
        out.push_back(c);
    }
    return out;
}

// A drive letter does not count: "C:\x" is treated as relative.
bool IsAbsolutePath(const std::string& path)
{
    return !path.empty() && (path[0] == '/' || path[0] == '\\');
}

// Returns the path as spelled on disk, or "" when nothing matches: "data/IMG/a.png" can give
// "Data/img/A.png". The result stays relative when the input was.
std::string ResolvePath(const std::string& path)
{
    if (path.empty())
        return std::string();
    const std::string normal = NormalizePath(path);
    struct stat st;
    // A path that is already right needs neither the lock nor a listing.
    if (stat(normal.c_str(), &st) == 0)
        return normal;

    std::lock_guard<std::recursive_mutex> lock(EngineMutex());
    const bool absolute = normal[0] == '/';
    // Cache keys are absolute so a change of working directory cannot mix listings.
    const std::string keyBase = absolute ? std::string() : CurrentDirectory() + "/";
    std::string resolved = absolute ? std::string("/") : std::string();
    size_t start = absolute ? 1 : 0;
    while (start < normal.size())
    {
        size_t end = normal.find('/', start);
        if (end == std::string::npos)
            end = normal.size();
        const std::string component = normal.substr(start, end - start);
        start = end + 1;
        if (component.empty())
            continue;
        // Listings leave these two out, so they are copied instead of looked up.
        if (component == "." || component == "..")
        {
            resolved += component;
        }
        else
        {
            // The search runs in the folder resolved so far, so a wrong case in an upper folder is
            // already corrected by the time its contents are listed.
            std::string entry = MatchEntry(resolved, keyBase + resolved, component);
            if (entry.empty())
                return std::string();
            resolved += entry;
        }
        // Added only when more text follows, so the result does not gain a trailing slash the
        // caller did not ask for.
        if (start < normal.size())
            resolved += '/';
    }
    // A trailing separator asks for a folder.
    if (!resolved.empty() && resolved.back() != '/' && normal.back() == '/')
        resolved += '/';
    // Matching proves only that the names are listed. This last check still rejects a link that
    // points nowhere, or a plain file asked for with a trailing slash.
    return stat(resolved.c_str(), &st) == 0 ? resolved : std::string();
}

// Does no lookup: a new file gets the letter case the caller wrote, even if a similar name exists.
std::string WritePath(const std::string& path)
{
    return NormalizePath(path);
}

bool FileExists(const std::string& path)
{
    const std::string native = ResolvePath(path);
    struct stat st;
    return !native.empty() && stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& path)
{
    const std::string native = ResolvePath(path);
    return !native.empty() && IsFolderPath(native);
}

// Makes one level only, so the parent must exist. A folder that is already there counts as
// success, but a file of that name does not.
bool CreateFolder(const std::string& path)
{
    std::string native = WritePath(path);
    // Stops at one character so that the root "/" is not reduced to nothing.
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    if (native.empty())
        return false;
    if (mkdir(native.c_str(), 0777) == 0)
    {
        InvalidateCache();
        return true;
    }
    return errno == EEXIST && IsFolderPath(native);
}

// The source is found without regard to case; the target is taken as written. Copying a file onto
// itself succeeds without touching it.
bool CopyFile(const std::string& from, const std::string& to)
{
    const std::string source = ResolvePath(from);
    const std::string target = WritePath(to);
    if (source.empty() || target.empty())
        return false;
    struct stat sourceStat;
    struct stat targetStat;
    if (stat(source.c_str(), &sourceStat) != 0 || !S_ISREG(sourceStat.st_mode))
        return false;
    // Opening the target for writing would truncate a source that is the same file.
    if (stat(target.c_str(), &targetStat) == 0 && targetStat.st_dev == sourceStat.st_dev &&
        targetStat.st_ino == sourceStat.st_ino)
        return true;

    FILE* in = OpenRegularFile(source);
    if (!in)
        return false;
    // Written under a name of its own beside the target and renamed over it, so
    // a failed copy (full disk, cut short) leaves an existing target whole.
    static std::atomic<unsigned> s_copies{0};
    // The process id separates running programs and the counter separates copies within one, so
    // two copies to the same target do not share a temporary.
    const std::string temporary =
        target + ".copy-" + std::to_string(getpid()) + "-" + std::to_string(s_copies.fetch_add(1));
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    FILE* out = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (!out)
    {
        if (fd >= 0)
            close(fd);
        unlink(temporary.c_str());
        fclose(in);
        return false;
    }
    InvalidateCache();
    bool ok = true;
    char block[65536];
    for (;;)
    {
        size_t got = fread(block, 1, sizeof block, in);
        if (got && fwrite(block, 1, got, out) != got)
        {
            ok = false;
            break;
        }
        if (got < sizeof block)
        {
            ok = !ferror(in);
            break;
        }
    }
    fclose(in);
    // The bytes must be on disk before the rename; otherwise a power cut could leave the target's
    // name on incomplete data.
    if (fflush(out) != 0 || fsync(fileno(out)) != 0)
        ok = false;
    if (fclose(out) != 0)
        ok = false;
    if (!ok || rename(temporary.c_str(), target.c_str()) != 0)
    {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

// An unresolved path arrives in ReadNative as "" and is refused there.
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& out)
{
    return ReadNative(ResolvePath(path), out);
}

// Takes the spelling literally, so a file that differs only in case is not read in its place.
bool ReadWholeFileExact(const std::string& path, std::vector<unsigned char>& out)
{
    return ReadNative(WritePath(path), out);
}

// Truncates and writes in place, so a failure can leave part of the data; ReplaceFile is the call
// that keeps the old content. Null data is accepted only with size 0, which makes an empty file.
bool WriteWholeFile(const std::string& path, const void* data, size_t size)
{
    const std::string native = WritePath(path);
    if (native.empty() || (size && !data))
        return false;
    FILE* file = fopen(native.c_str(), "wb");
    if (!file)
        return false;
    InvalidateCache();
    bool ok = size == 0 || fwrite(data, 1, size, file) == size;
    if (fclose(file) != 0)
        ok = false;
    return ok;
}

// Without a 't' in the mode the file is binary. With it, the file is wrapped in a stream that
// converts line ends through the Text functions above.
FILE* OpenFile(const std::string& path, const char* mode)
{
    if (!mode || !*mode || path.empty())
    {
        errno = EINVAL;
        return nullptr;
    }
    bool text = false;
    std::string native_mode;
    // The 't' is ours and is removed, and 'b' is dropped so it can be added once at the end: "rt"
    // becomes "rb" and "w+t" becomes "w+b".
    for (const char* c = mode; *c; ++c)
    {
        if (*c == 't')
            text = true;
        else if (*c != 'b')
            native_mode.push_back(*c);
    }
    native_mode.push_back('b');

    // Modes starting with 'r' need an existing file, so its name may be matched without case. The
    // others may create one and use the exact name.
    const bool reading = mode[0] == 'r';
    std::string native;
    if (reading)
    {
        native = ResolvePath(path);
        if (native.empty())
        {
            errno = ENOENT;
            return nullptr;
        }
    }
    else
    {
        native = WritePath(path);
    }

    FILE* file = reading ? OpenRegularFile(native, native_mode.find('+') != std::string::npos)
                         : fopen(native.c_str(), native_mode.c_str());
    if (!file)
        return nullptr;
    // Opening may just have created the file, which older listings do not show.
    if (!reading)
        InvalidateCache();
    if (!text)
        return file;

    STextCookie* cookie = new STextCookie;
    cookie->file = file;
    cookie_io_functions_t functions;
    functions.read = TextRead;
    functions.write = TextWrite;
    functions.seek = TextSeek;
    functions.close = TextClose;
    FILE* stream = fopencookie(cookie, native_mode.c_str(), functions);
    // While no stream exists nobody else will call TextClose, so both the file and the cookie are
    // released here.
    if (!stream)
    {
        fclose(file);
        delete cookie;
    }
    return stream;
}

// Returns the name of a complete, synced file, or "" with nothing left behind. The caller passes
// that name to CommitTemporary.
std::string WriteTemporary(const std::string& target, const void* data, size_t size)
{
    const std::string native = WritePath(target);
    if (native.empty() || (size && !data))
        return std::string();
    // Placed in the target's folder because a rename works only within one file system. mkostemp
    // overwrites the six X characters in the string, so name holds the real path afterwards.
    std::string name = native + ".tmp-XXXXXX";
    const int fd = mkostemp(&name[0], O_CLOEXEC);
    if (fd < 0)
        return std::string();
    InvalidateCache();
    // mkstemp makes the file private; a saved file is readable like any other.
    fchmod(fd, 0644);
    bool ok = WriteAll(fd, data, size);
    // The call stands before "&& ok" here and below so that both run even after an earlier
    // failure; the descriptor would otherwise leak.
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    if (!ok)
    {
        unlink(name.c_str());
        return std::string();
    }
    return name;
}

// Uses up the temporary either way: it becomes the target or is deleted, so the caller has nothing
// to tidy. The folder is synced only after a successful rename.
bool CommitTemporary(const std::string& temporary, const std::string& target)
{
    const std::string native = WritePath(target);
    const bool ok = !native.empty() && rename(temporary.c_str(), native.c_str()) == 0;
    if (ok)
        SyncFolder(FolderOf(native));
    else
        unlink(temporary.c_str());
    InvalidateCache();
    return ok;
}

// If either step fails, an existing target keeps its old content.
bool ReplaceFile(const std::string& target, const void* data, size_t size)
{
    const std::string temporary = WriteTemporary(target, data, size);
    return !temporary.empty() && CommitTemporary(temporary, target);
}

// Returns how many files were removed, 0 also when the folder cannot be opened. An empty folder
// name means the current directory.
int RemoveLeftoverTemporaries(const std::string& folder)
{
    std::string native = WritePath(folder);
    if (native.empty())
        native = ".";
    DIR* dir = opendir(native.c_str());
    if (!dir)
        return 0;
    if (native.back() != '/')
        native += '/';
    // The names are gathered first so that the directory is not changed while it is being read.
    std::vector<std::string> names;
    while (struct dirent* entry = readdir(dir))
        if (IsTemporaryName(entry->d_name))
            names.emplace_back(entry->d_name);
    closedir(dir);
    int removed = 0;
    for (const std::string& name : names)
    {
        const std::string path = native + name;
        struct stat st;
        // Only regular files go; a folder or link with a matching name stays.
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink(path.c_str()) == 0)
            ++removed;
    }
    if (removed)
        InvalidateCache();
    return removed;
}

// Renames "save.dat" with the tag "bad" to "save.dat.bad-" plus the local date and time, and
// returns the new name. It returns "" when there is nothing to move or the rename fails.
std::string MoveAside(const std::string& path, const std::string& tag)
{
    const std::string native = WritePath(path);
    struct stat st;
    if (native.empty() || lstat(native.c_str(), &st) != 0)
        return std::string();
    const std::time_t now = std::time(nullptr);
    std::tm local;
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = native + "." + tag + "-" + stamp;
    for (int n = 1; n < 10000; ++n)
    {
        // A name taken within the same second gets a number, starting with "-2".
        const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        if (RenameNoReplace(native, name) == 0)
        {
            InvalidateCache();
            return name;
        }
        // Only a taken name is worth another try; any other error would come back for each number.
        if (errno != EEXIST)
            return std::string();
    }
    return std::string();
}

// True for a folder as well as a file, but only under the exact spelling.
bool EntryExists(const std::string& path)
{
    const std::string native = WritePath(path);
    struct stat st;
    return !native.empty() && stat(native.c_str(), &st) == 0;
}

bool RemoveFile(const std::string& path)
{
    const std::string native = WritePath(path);
    if (native.empty())
        return false;
    // A file that is already gone counts as removed.
    const bool ok = unlink(native.c_str()) == 0 || errno == ENOENT;
    InvalidateCache();
    return ok;
}

// Drops all listings, which costs only a fresh read of the folders used next. The lock is
// recursive, so callers that already hold it, such as CIniFile::Save, can call this.
void InvalidateCache()
{
    std::lock_guard<std::recursive_mutex> lock(EngineMutex());
    ListingCache().clear();
}

std::string ProgramFolder()
{
    if (COsServices* services = InstalledOsServices())
    {
        const std::string folder = NormalizePath(services->ProgramFolder());
        if (folder.empty())
            return "./";
        // Callers append file names directly, so the result must end in a slash.
        return folder.back() == '/' ? folder : folder + "/";
    }
    return ExecutableFolder();
}

std::string ExecutableFolder()
{
    char buffer[4096];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return "./";
    // readlink does not terminate the text, so the string is built from the returned length.
    std::string exe(buffer, static_cast<size_t>(length));
    size_t slash = exe.rfind('/');
    if (slash == std::string::npos)
        return "./";
    // Keeps the slash: "/opt/game/bin" gives "/opt/game/".
    return exe.substr(0, slash + 1);
}

// From here on relative paths start at the program's folder. When the change fails, the working
// directory and the cache stay as they were.
bool ChangeToProgramFolder()
{
    const std::string folder = ProgramFolder();
    if (chdir(folder.c_str()) != 0)
        return false;
    InvalidateCache();
    return true;
}
} // namespace files
} // namespace platform
