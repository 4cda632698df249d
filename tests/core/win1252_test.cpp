// Bank files are Windows-1252, one byte per character, CR LF after each record.
#include <gtest/gtest.h>

#include <cstring>

#include "core/errors.h"
#include "core/win1252.h"
#include "test_files.h"

namespace cob {
namespace {

using testing_support::slurp;
using testing_support::spit;
using testing_support::TempDir;

TEST(Win1252, RecordRoundTripIsOneBytePerCharacter) {
    TempDir dir;
    const std::string path = dir.file("remessa.txt");
    {
        Win1252Writer w(path);
        w.writeLine("Açã Œ€");
        w.writeLine("");
        w.close();
    }
    EXPECT_EQ(slurp(path), std::string("A\xE7\xE3 \x8C\x80\r\n\r\n"));

    Win1252Reader r(path);
    EXPECT_EQ(r.readLine(), "Açã Œ€");
    EXPECT_EQ(r.readLine(), "");
    EXPECT_TRUE(r.eof());
    EXPECT_EQ(r.readLine(), std::nullopt);
}

// A record built in place is written only once ended; records larger than
// what the writer gathers at a time go whole.
TEST(Win1252, ARecordBegunAndNeverEndedIsNotWritten) {
    TempDir dir;
    const std::string path = dir.file("remessa.txt");
    const std::string grande(200000, 'g');
    {
        Win1252Writer w(path);
        std::memcpy(w.beginRecord(3), "abc", 3);
        w.endRecord();
        EXPECT_EQ(w.lastRecord(), "abc");
        std::memcpy(w.beginRecord(4), "meio", 4);  // a field failed: never ended
        w.writeBytes(grande);
        EXPECT_EQ(w.lastRecord(), grande);
        std::memcpy(w.beginRecord(2), "xy", 2);
        w.endRecord();
        std::memcpy(w.beginRecord(3), "fim", 3);  // nor is this one
        w.close();
    }
    EXPECT_EQ(slurp(path), "abc\r\n" + grande + "\r\nxy\r\n");

    // Nor does a writer left without close() lose what it was given.
    {
        Win1252Writer w(path);
        w.writeLine("só isto");
    }
    EXPECT_EQ(slurp(path), "s\xF3 isto\r\n");
}

TEST(Win1252, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(utf8ToWin1252("aŕ中b😀"), "a??b?");
    EXPECT_EQ(utf8ToWin1252("\xC3"), "?");        // broken UTF-8
    EXPECT_EQ(utf8ToWin1252("\xC2\x80"), "?");    // U+0080 has no byte of its own
    EXPECT_EQ(utf8ToWin1252("\xC2\x81"), "\x81");  // the unassigned bytes read back
}

TEST(Win1252, EveryByteReadsAsOneCharacterAndBack) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = win1252ToUtf8(all);
    EXPECT_EQ(utf8ToWin1252(utf8), all);
    EXPECT_EQ(win1252ToUtf8("\x80\x8A\x9F\xFF"), "€ŠŸÿ");
}

TEST(Win1252, ReaderTakesLfCrLfAndAnUnterminatedLastLine) {
    TempDir dir;
    const std::string path = dir.file("retorno.ret");
    spit(path, std::string("um\r\ndois\ntr\xEAs"));
    Win1252Reader r(path);
    EXPECT_EQ(r.readLine(), "um");
    EXPECT_EQ(r.readLine(), "dois");
    EXPECT_FALSE(r.eof());
    EXPECT_EQ(r.readLine(), "três");
    EXPECT_EQ(r.readLine(), std::nullopt);
}

TEST(Win1252, FailuresAreIoErrors) {
    TempDir dir;
    EXPECT_THROW(Win1252Writer(dir.file("missing/remessa.txt")), IoError);
    EXPECT_THROW(Win1252Reader(dir.file("missing.ret")), IoError);
    EXPECT_THROW(readFileBytes(dir.file("missing.ret")), IoError);
}

TEST(Win1252, FullDiskIsReportedNotSwallowed) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    Win1252Writer w("/dev/full");
    w.writeLine("header");
    EXPECT_THROW(w.close(), IoError);
}

TEST(Win1252, ReadFileBytesKeepsTheRawBytes) {
    TempDir dir;
    const std::string bytes("a\xE7\r\n\x00z", 6);
    spit(dir.file("f"), bytes);
    EXPECT_EQ(readFileBytes(dir.file("f")), bytes);
}

}  // namespace
}  // namespace cob
