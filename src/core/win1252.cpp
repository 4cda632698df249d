#include "core/win1252.h"

#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "core/utf8_internal.h"

namespace cob {

namespace {

// The code page comes from the C library's converter. It is asked once per
// byte at start-up and the answers kept in tables: converting a 100 000-line
// file character by character through iconv would be needlessly slow.
struct CodePage {
    std::array<char32_t, 256> toUnicode{};
    std::array<std::uint8_t, 256> fromLatin{};  // code points below 256; 0 = none (except U+0000)
    std::array<bool, 256> latinMapped{};
    std::vector<std::pair<char32_t, std::uint8_t>> fromOther;  // sorted by code point

    CodePage() {
        iconv_t cd = iconv_open("UTF-32LE", "CP1252");
        if (cd == reinterpret_cast<iconv_t>(-1)) cd = iconv_open("UTF-32LE", "WINDOWS-1252");
        if (cd == reinterpret_cast<iconv_t>(-1))
            throw IoError(std::string("Windows-1252 converter not available: ") + std::strerror(errno));
        for (int b = 0; b < 256; ++b) {
            char in = static_cast<char>(b);
            unsigned char out[8] = {};
            char* inPtr = &in;
            char* outPtr = reinterpret_cast<char*>(out);
            std::size_t inLeft = 1, outLeft = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            const std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
            char32_t cp;
            if (r == static_cast<std::size_t>(-1) || outLeft != sizeof out - 4) {
                // The five unassigned bytes stand for the C1 control of the same number.
                cp = static_cast<char32_t>(b);
            } else {
                cp = static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) |
                                           (static_cast<unsigned>(out[3]) << 24));
            }
            toUnicode[b] = cp;
            if (cp < 256) {
                fromLatin[cp] = static_cast<std::uint8_t>(b);
                latinMapped[cp] = true;
            } else {
                fromOther.emplace_back(cp, static_cast<std::uint8_t>(b));
            }
        }
        iconv_close(cd);
        std::sort(fromOther.begin(), fromOther.end());
    }

    char toByte(char32_t cp) const {
        if (cp < 256) return latinMapped[cp] ? static_cast<char>(fromLatin[cp]) : '?';
        const auto it = std::lower_bound(fromOther.begin(), fromOther.end(),
                                         std::pair<char32_t, std::uint8_t>(cp, 0));
        return it != fromOther.end() && it->first == cp ? static_cast<char>(it->second) : '?';
    }
};

const CodePage& codePage() {
    static const CodePage page;
    return page;
}

std::string errorText(int err) { return std::strerror(err); }

// Writes the Windows-1252 bytes of `utf8` to `out`, which has room for as
// many bytes as `utf8` (a character takes one byte here and at least one in
// UTF-8); returns how many. A character without a byte of its own (or a
// malformed sequence) is written '?', or, when `exact`, stops it: npos.
std::size_t toWin1252(std::string_view utf8, char* out, bool exact) {
    const CodePage& page = codePage();
    char* o = out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            *o++ = utf8[i++];
            continue;
        }
        const char byte = page.toByte(utf8detail::decode(utf8, i));
        if (byte == '?' && exact) return std::string::npos;
        *o++ = byte;
    }
    return static_cast<std::size_t>(o - out);
}

// Appends through toWin1252: room for every byte first, then cut to what was written.
bool appendConverted(std::string_view utf8, std::string& out, bool exact) {
    const std::size_t before = out.size();
    out.resize(before + utf8.size());
    const std::size_t n = toWin1252(utf8, out.data() + before, exact);
    out.resize(n == std::string::npos ? before : before + n);
    return n != std::string::npos;
}

}  // namespace

void appendWin1252(std::string_view utf8, std::string& out) {
    if (utf8detail::isAscii(utf8))
        out += utf8;
    else
        appendConverted(utf8, out, false);
}

bool appendWin1252Exact(std::string_view utf8, std::string& out) { return appendConverted(utf8, out, true); }

std::string utf8ToWin1252(std::string_view utf8) {
    std::string out;
    appendWin1252(utf8, out);
    return out;
}

std::string win1252ToUtf8(std::string_view bytes) {
    if (utf8detail::isAscii(bytes)) return std::string(bytes);
    const CodePage& page = codePage();
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out += c;
        else
            utf8detail::append(out, page.toUnicode[b]);
    }
    return out;
}

// ---- writer ----

namespace {
// What the writer gathers before it hands the bytes to the system.
constexpr std::size_t kWriteChunk = 1 << 16;
}  // namespace

Win1252Writer::Win1252Writer(const std::string& path) : path_(path) {
    codePage();  // fail before creating the file when the converter is missing
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) throw IoError("Cannot create file \"" + path + "\". " + errorText(errno));
}

Win1252Writer::~Win1252Writer() {
    if (fd_ < 0) return;
    // Closed without close(): what was written still goes to the file, as far
    // as it can (a destructor reports nothing).
    try {
        flush();
    } catch (const IoError&) {
        return;  // flush closed the file
    }
    ::close(fd_);
}

void Win1252Writer::writeLine(std::string_view utf8Record) {
    // A plain ASCII record is its own bytes; any other is converted into a
    // buffer the writer keeps, so no record costs a string of its own.
    if (utf8detail::isAscii(utf8Record)) return writeBytes(utf8Record);
    converted_.clear();
    appendWin1252(utf8Record, converted_);
    writeBytes(converted_);
}

void Win1252Writer::writeBytes(std::string_view record) {
    char* place = beginRecord(record.size());  // never null, even for an empty record
    std::memcpy(place, record.data(), record.size());
    endRecord();
}

char* Win1252Writer::beginRecord(std::size_t size) {
    if (fd_ < 0) throw IoError("File \"" + path_ + "\" is not open");
    begun_ = ended_;  // a record begun and never ended is dropped
    open_ = size + 2;
    if (ended_ + open_ > capacity_) {
        flush();
        if (open_ > capacity_) {
            capacity_ = std::max(kWriteChunk, open_);
            buffer_ = std::make_unique<char[]>(capacity_);
        }
    }
    return buffer_.get() + begun_;
}

void Win1252Writer::endRecord() {
    char* end = buffer_.get() + begun_ + open_ - 2;
    end[0] = '\r';
    end[1] = '\n';
    ended_ = begun_ + open_;
}

std::string_view Win1252Writer::lastRecord() const {
    if (ended_ == begun_) return {};
    return {buffer_.get() + begun_, ended_ - begun_ - 2};
}

void Win1252Writer::flush() {
    const char* p = buffer_.get();
    std::size_t left = ended_;
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : EIO;
            ::close(std::exchange(fd_, -1));
            throw IoError("Error writing file \"" + path_ + "\". " + errorText(err));
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    ended_ = begun_ = 0;
}

void Win1252Writer::close() {
    if (fd_ < 0) return;
    flush();  // a full disk often shows only here
    if (::close(std::exchange(fd_, -1)) != 0)
        throw IoError("Error closing file \"" + path_ + "\". " + errorText(errno));
}

// ---- reader ----

Win1252Reader::Win1252Reader(const std::string& path) : path_(path) {
    codePage();
    f_ = std::fopen(path.c_str(), "rb");
    if (!f_) throw IoError("Cannot open file \"" + path + "\". " + errorText(errno));
}

Win1252Reader::~Win1252Reader() {
    if (f_) std::fclose(f_);
}

std::optional<std::string> Win1252Reader::readLine() {
    if (!f_) return std::nullopt;
    char* line = nullptr;
    std::size_t capacity = 0;
    errno = 0;
    const ssize_t n = ::getline(&line, &capacity, f_);
    const std::unique_ptr<char, void (*)(void*)> owner(line, std::free);
    if (n < 0) {
        const int err = errno;
        if (std::ferror(f_)) throw IoError("Error reading file \"" + path_ + "\". " + errorText(err));
        return std::nullopt;
    }
    std::string_view bytes(line, static_cast<std::size_t>(n));
    if (!bytes.empty() && bytes.back() == '\n') bytes.remove_suffix(1);
    if (!bytes.empty() && bytes.back() == '\r') bytes.remove_suffix(1);
    return win1252ToUtf8(bytes);
}

bool Win1252Reader::eof() {
    if (!f_) return true;
    const int c = std::getc(f_);
    if (c == EOF) return true;
    std::ungetc(c, f_);
    return false;
}

std::string readFileBytes(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw IoError("Cannot open file \"" + path + "\". " + errorText(errno));
    std::string data;
    char buf[1 << 16];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    const bool failed = std::ferror(f) != 0;
    const int err = errno;
    std::fclose(f);
    if (failed) throw IoError("Error reading file \"" + path + "\". " + errorText(err));
    return data;
}

}  // namespace cob
