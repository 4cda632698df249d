#pragma once
// Windows-1252 text files: what the banks' systems read and write. In memory
// text is UTF-8; on disk it is one byte per character and records end in CR LF.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace cob {

// UTF-8 → Windows-1252; a character without a Windows-1252 byte becomes '?'.
std::string utf8ToWin1252(std::string_view utf8);
// The same, appended to `out`.
void appendWin1252(std::string_view utf8, std::string& out);
// Appends the Windows-1252 bytes of a text whose every character has one;
// otherwise returns false and leaves `out` as it was.
bool appendWin1252Exact(std::string_view utf8, std::string& out);
// Windows-1252 → UTF-8; every byte maps to one character (the five undefined
// bytes 0x81 0x8D 0x8F 0x90 0x9D become the C1 controls of the same number).
std::string win1252ToUtf8(std::string_view bytes);

// Writes records; every record ends with CR LF. Throws IoError when the file
// cannot be created or a write fails. Closes on destruction.
class Win1252Writer {
public:
    explicit Win1252Writer(const std::string& path);  // creates or truncates
    ~Win1252Writer();
    Win1252Writer(const Win1252Writer&) = delete;
    Win1252Writer& operator=(const Win1252Writer&) = delete;

    void writeLine(std::string_view utf8Record);
    // A record already in Windows-1252 bytes.
    void writeBytes(std::string_view record);
    // Room for a record of `size` bytes, to be built in place: it is part of
    // the file once endRecord() ends it, and dropped when another record is
    // begun or the file closed first (a record that could not be completed).
    char* beginRecord(std::size_t size);
    void endRecord();
    // The last record ended, without its CR LF: valid until the next is begun.
    std::string_view lastRecord() const;
    void close();  // writes what is pending; throws IoError when that fails
    const std::string& path() const { return path_; }

private:
    void flush();

    std::string path_;
    int fd_ = -1;
    std::unique_ptr<char[]> buffer_;  // records not yet handed to the system
    std::size_t capacity_ = 0;
    std::size_t ended_ = 0;  // the buffer holds whole records up to here
    std::size_t begun_ = 0;  // where the last record begun starts
    std::size_t open_ = 0;   // its size with CR LF
    std::string converted_;  // a UTF-8 record's bytes
};

// Reads 8-bit lines that end in CR LF or LF (a final line without an end is
// read too) and hands them over as UTF-8. Throws IoError when the file cannot be opened.
class Win1252Reader {
public:
    explicit Win1252Reader(const std::string& path);
    ~Win1252Reader();
    Win1252Reader(const Win1252Reader&) = delete;
    Win1252Reader& operator=(const Win1252Reader&) = delete;

    std::optional<std::string> readLine();  // nullopt at end of file
    bool eof();

private:
    std::string path_;
    std::FILE* f_ = nullptr;
};

// The whole file as raw bytes (for storing a file's content in the database).
std::string readFileBytes(const std::string& path);

}  // namespace cob
