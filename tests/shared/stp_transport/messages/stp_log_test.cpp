/*
 * Checks the lines that a log builds between logStart and logEnd: how pieces are formatted, where
 * a long line is cut, what the host log and the writer receive, and when a file is closed. The
 * cases go through writeLine and compare what RecordingLog or HostLog has collected. File and
 * stderr logs are judged by their real output, where isTimestampThen allows for a time that
 * differs from run to run.
 */
#include "shared/stp_transport/messages/stp_log.h"

#include <gmock/gmock.h>

#include <functional>
#include <regex>

#include "support/host_log.h"
#include "support/recording_log.h"
#include "support/stderr_of.h"
#include "support/taken.h"
#include "support/temp_dir.h"

namespace {

using Strings = std::vector<std::string>;

void writeLine(STPLog& log, const std::function<void()>& append) {
  log.logStart(nullptr, true);
  append();
  log.logEnd(nullptr, true);
}

// `rest` joins the pattern unescaped, so a dot in it would match any character. regex_match has to
// cover the whole text, which makes trailing output a failure.
bool isTimestampThen(const std::string& text, const std::string& rest) {
  return std::regex_match(text, std::regex("[0-2][0-9]:[0-5][0-9]:[0-6][0-9]\\.[0-9]{6}" + rest));
}

TEST(STPLog, AppendsEachKindOfPiece) {
  RecordingLog log;
  writeLine(log, [&] {
    log.append(nullptr);
    log.appendBytes(nullptr, 3);
    log.appendBytes("abcdef", 2);
    log.printf(" %s=%d ", "n", -5);
    // The flag adds a comma and a blank. appendHexDigits writes no 0x and exactly as many digits
    // as asked: 0x1F in five is 0001f, and 0xABC in one keeps the lowest, c.
    log.appendHex32(0, true);
    log.appendHex64(UINT64_MAX, true);
    log.appendHex32(0xDEADBEEF, false);
    log.appendHex64(0x123456789A, true);
    log.appendHexDigits(0x1F, 5);
    log.appendHexDigits(0xFEDCBA9876543210, 16);
    log.appendHexDigits(0xABC, 1);
  });
  EXPECT_EQ(log.lines, Strings{"ab n=-5 0x0, 0xffffffffffffffff, 0xdeadbeef0x123456789a, 0001ffedcba9876543210c\n"});
}

TEST(STPLog, TheHostGetsALineWithoutItsNewlineAndTheWriterWithIt) {
  const HostLog host;
  RecordingLog log;
  // The empty text is the odd one: the writer gets it without a newline, and the host cannot tell
  // it from a lone newline.
  for (const char* text : {"abc", "abc\n", "", "\n"}) writeLine(log, [&] { log.append(text); });

  EXPECT_EQ(host.texts("NULL originator"), (Strings{"abc", "abc", "", ""}));
  EXPECT_EQ(log.lines, (Strings{"abc\n", "abc\n", "", "\n"}));
}

TEST(STPLog, AnUnfinishedLineIsReportedAndDropped) {
  const HostLog host;
  RecordingLog log;
  log.logStart(nullptr, true);
  // Nothing has been appended yet, so this second start is silent; the single report comes from
  // the start inside writeLine, which finds "lost".
  log.logStart(nullptr, true);
  log.append("lost");
  writeLine(log, [&] { log.append("kept"); });

  EXPECT_EQ(host.texts("STPLogError"), Strings{"logStart called but still have log data"});
  EXPECT_EQ(host.texts("NULL originator"), (Strings{"logStart called but still have log data", "kept"}));
  EXPECT_EQ(log.lines, Strings{"kept\n"});
}

TEST(STPLog, ALongLineIsCutUnlessTheLogMayGrow) {
  for (const bool growable : {false, true}) {
    RecordingLog log;
    log.setGrowable(growable);
    // The limit is 16382 characters before the newline: 16378 and the four of 0x12 just fit, 16379
    // loses the 2, and 16383 loses its own last x and the whole number. The lengths after 100000
    // show that a long line does not affect later ones in the same log.
    for (const size_t length : {16378, 16379, 16380, 16383, 100000, 16384, 10}) {
      const std::string text(length, 'x');
      const std::string kept = (text + "0x12").substr(0, growable ? std::string::npos : 16382) + "\n";
      writeLine(log, [&] { log.append(text.c_str()), log.appendHex32(0x12, false); });
      EXPECT_TRUE(log.lines.back() == kept) << length;
      writeLine(log, [&] { log.append("x"), log.printf("%s0x%x", text.c_str() + 1, 0x12); });
      EXPECT_TRUE(log.lines.back() == kept) << length;
      writeLine(log, [&] { log.append(text.c_str()), log.appendHexDigits(0x12345678ABCDEF, 16); });
      const std::string digits = (text + "0012345678abcdef").substr(0, growable ? std::string::npos : 16382) + "\n";
      EXPECT_TRUE(log.lines.back() == digits) << length;
    }
  }
}

TEST(STPLog, AFileLogClosesOnlyAFileThatItOwns) {
  const TempDir dir;
  FILE* file = std::fopen(dir.native("log").string().c_str(), "wb");
  {
    STPFileLog borrower(file, false);
    // The borrower has to leave the file open, because the owner goes on writing to the same FILE.
    writeLine(borrower, [&] { borrower.append("first"); });
  }
  {
    TimestampedSTPFileLog owner(file, true);
    writeLine(owner, [&] { owner.append("second"); });
  }
  const std::string written = dir.read("log");
  EXPECT_EQ(written.substr(0, 6), "first\n");
  EXPECT_PRED2(isTimestampThen, written.substr(6), ": second\n");
}

TEST(STPLog, TimeStamps) {
  TimestampedSTPStdErrLog log;
  // The percent sign has to come out as written, so the finished line must not be used as a format
  // string.
  EXPECT_PRED2(isTimestampThen, stderrOf([&] { writeLine(log, [&] { log.append("100%s"); }); }), ": 100%s\n");
  EXPECT_PRED2(isTimestampThen, taken(STPLog::newTimestamp()).value(), "");
}

}  // namespace
