/*
 * Opens regular files, a pipe, a /proc file and folders through InputFile and checks what it
 * accepts, the size it reports and the bytes it gives. Reading goes through readToEnd, which puts
 * a SourceReader over the source and collects its chunks until an empty one. The Accept argument
 * decides whether a pipe may be opened; a folder fails with either value.
 */
#include <gtest/gtest.h>

#include <thread>

#include "FileError.h"
#include "Messages.h"
#include "TempDir.h"
#include "TestSinks.h"
#include "os/InputFile.h"
#include "stream/SourceReader.h"

#ifndef _WIN32
#  include <fcntl.h>
#  include <sys/stat.h>
#  include <unistd.h>
#endif

namespace brontel {
namespace {

using testing::TempDir;

// Everything a reader of unknown size hands out.
std::string readToEnd(ByteSource& source) {
  testing::MemoryLines preview;
  testing::RecordingProgress progress;
  ProgressPacer pacer(progress);
  SourceReader reader(source, SourceReader::kUntilEnd, preview, pacer, "in", 7);
  std::string bytes;
  for (auto chunk = reader.next(); !chunk.empty(); chunk = reader.next())
    bytes.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
  EXPECT_EQ(reader.position(), bytes.size());
  return bytes;
}

TEST(InputFile, FileReadUntilItsEndGivesEveryByte) {
  TempDir dir;
  const std::string bytes = testing::randomBytes(1000);
  InputFile file(dir.write("a.bin", bytes));
  EXPECT_EQ(file.size(), 1000u);
  EXPECT_EQ(readToEnd(file), bytes);
}

#ifndef _WIN32

TEST(InputFile, NamedPipeIsRefusedAtOnceOrReadAsCatReadsIt) {
  TempDir dir;
  const std::string fifo = dir.file("pipe.bmp");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  try {
    InputFile refused(fifo);  // no writer: a blocking open would never return
    FAIL() << "no exception";
  } catch (const FileFailure& failure) {
    EXPECT_EQ(failure.code(), FileRefusal::NotRegular);
    EXPECT_EQ(FileError(failure).what(),
              Messages::fileFailed(FileErrorKind::Open, fifo, Messages::kNotRegular));
  }
  // The open in this thread waits until the pipe is opened for reading below. The pauses can leave
  // the pipe empty between writes, so the reader must wait for more until the writer closes it: 3
  // times 10 bytes make the 30 expected.
  std::thread writer([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(::write(fd, "0x41,0x42,", 10), 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::close(fd);
  });
  InputFile pipe(fifo, InputFile::Accept::Anything);
  EXPECT_FALSE(pipe.regular());
  EXPECT_EQ(readToEnd(pipe), "0x41,0x42,0x41,0x42,0x41,0x42,");
  writer.join();
}

TEST(InputFile, ProcFileOfSizeZeroIsReadToItsEnd) {
  InputFile file("/proc/self/status", InputFile::Accept::Anything);
  // The kernel reports size 0 here although the file has content, so a reader that trusted the
  // size would get nothing.
  EXPECT_EQ(file.size(), 0u);
  EXPECT_EQ(readToEnd(file).rfind("Name:", 0), 0u);
}

TEST(InputFile, FolderIsRefusedEitherWay) {
  TempDir dir;
  for (auto accept : {InputFile::Accept::RegularFile, InputFile::Accept::Anything})
    EXPECT_THROW(InputFile(dir.path().string(), accept), FileFailure);
}

#endif

TEST(InputFile, ReportsSizesBeyondFourGigabytes) {
  TempDir dir;
  const std::string path = dir.write("sparse.bin", "");
  // Grows the file to 5368709123 bytes without writing them; a size cut to 32 bits would read
  // 1073741827.
  std::filesystem::resize_file(path, (5ULL << 30) + 3);
  EXPECT_EQ(InputFile(path).size(), (5ULL << 30) + 3);
}

}  // namespace
}  // namespace brontel
