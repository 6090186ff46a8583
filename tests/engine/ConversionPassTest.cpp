/*
 * Runs conversion passes on real files and on in-memory sources, then inspects the preview, the
 * listing and the progress bar they leave behind. A pass opens its source, resets the outputs,
 * hides the listing, lets a sweep pull the chunks, and at the end fills the bar and shows the
 * listing. The failure tests stop this sequence at different points and check what has been
 * touched by then.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ConversionPass.h"
#include "FileError.h"
#include "MemorySource.h"
#include "TempDir.h"
#include "TestSinks.h"
#include "ctext/CArrayWriter.h"
#include "os/InputFile.h"

namespace brontel {
namespace {

using testing::MemoryLines;
using testing::MemorySource;
using testing::RecordingProgress;
using testing::TempDir;

// Owns the three outputs of one pass. The tests read them after the pass has run or thrown, so the
// object has to outlive it.
struct Outputs {
  MemoryLines preview;
  MemoryLines listing;
  RecordingProgress progress;
  PassOutputs sinks() { return {preview, listing, progress}; }
};

// Opening comes before any reset: with a missing file (ENOENT) or a directory (EISDIR) the old
// lines stay and the progress history remains empty.
TEST(ConversionPass, UnopenableSourceThrowsTheOpenMessageAndTouchesNothing) {
  TempDir dir;
  Outputs out;
  out.preview.lines = {"old preview"};
  out.listing.lines = {"old listing"};
  out.progress.pos = 5;
  CArrayWriter writer;
  for (const std::string& path : {dir.file("missing.bmp"), dir.path().string()}) {
    try {
      ConversionPass(path, writer, "File1", out.sinks());
      FAIL() << "no exception for " << path;
    } catch (const FileFailure& failure) {
      const FileError error(failure);
      EXPECT_EQ(error.kind(), FileError::Kind::Open);
      const std::string reason =
          testing::posixReason(path == dir.path().string() ? EISDIR : ENOENT);
      EXPECT_TRUE(testing::isMessage(error.what(),
                                     "Datei " + path + " kann nicht geöffnet werden. ", reason))
          << error.what();
    }
  }
  EXPECT_EQ(out.preview.lines, std::vector<std::string>{"old preview"});
  EXPECT_EQ(out.listing.lines, std::vector<std::string>{"old listing"});
  EXPECT_TRUE(out.progress.history.empty());
}

// Records what the listing and progress look like while the sweep runs.
class ProbeSweep : public Sweep {
 public:
  void run(const SweepContext& context) override {
    sawListingVisible = listing->visible;
    sawListingLines = listing->lines.size();
    sawProgress = progress->pos;
    context.pacer.start(context.source.expectedSize());
    // The sweep has to pull until an empty chunk arrives. This one writes nothing itself, so the
    // preview lines counted afterwards were added while the source was being read.
    for (auto chunk = context.source.next(); !chunk.empty(); chunk = context.source.next()) {
    }
    sawPreviewLines = preview->lines.size();
    extension = context.extension;
    displayName = context.displayName;
  }
  MemoryLines* preview = nullptr;
  MemoryLines* listing = nullptr;
  RecordingProgress* progress = nullptr;
  std::size_t sawPreviewLines = 0, sawListingLines = 0;
  // The starting values are the opposite of what the test expects, so a sweep that is never run
  // fails the checks.
  bool sawListingVisible = true;
  std::int64_t sawProgress = -1;
  std::string extension, displayName;
};

TEST(ConversionPass, ResetsOutputsHidesListingDuringSweepAndFillsTheBarAtTheEnd) {
  Outputs out;
  out.preview.lines = {"old"};
  out.listing.lines = {"old"};
  out.progress.pos = 9;
  ProbeSweep probe;
  probe.preview = &out.preview;
  probe.listing = &out.listing;
  probe.progress = &out.progress;
  MemorySource source(std::string(5000, 'a'));
  // Windows path rules are passed in so that the backslashes split the path on any platform. The
  // extension keeps its case, while the display name is lowered.
  ConversionPass("C:\\Bilder\\LOGO.BMP", source, 5000, probe, "File1", out.sinks(),
                 PathRules::windows());
  EXPECT_EQ(probe.sawPreviewLines, 100u);
  EXPECT_EQ(probe.sawListingLines, 0u);
  EXPECT_FALSE(probe.sawListingVisible);
  EXPECT_EQ(probe.sawProgress, 0);
  EXPECT_EQ(probe.extension, ".BMP");
  EXPECT_EQ(probe.displayName, "logo.bmp");
  EXPECT_TRUE(out.listing.visible);
  // The bar's maximum is size / 1000 + 2, here 5 + 2 = 7. The steps while reading reach just 5000
  // / 1001 = 4, so the pass itself fills the rest.
  EXPECT_EQ(out.progress.pos, 7);
  EXPECT_EQ(out.progress.history.front(), 0);
}

TEST(ConversionPass, ReadFailureMidSweepThrowsTheReasonAndShowsTheListingAgain) {
  Outputs out;
  // Delivers 1000 bytes per read and fails once 3000 are out, well after the preview has its 100
  // lines.
  MemorySource source(std::string(10'000, 'a'), 1000, 3000);
  CArrayWriter writer;
  try {
    ConversionPass("C:\\x.bin", source, 10'000, writer, "File1", out.sinks(), PathRules::windows());
    FAIL() << "no exception";
  } catch (const FileError& error) {
    EXPECT_EQ(error.kind(), FileError::Kind::Read);
    // The text names the source, not the path given to the pass: the source's own error comes
    // through unchanged.
    EXPECT_STREQ(error.what(), "Datei memory kann nicht gelesen werden. Input/output error");
  }
  EXPECT_TRUE(out.listing.visible);
  EXPECT_EQ(out.preview.lines.size(), 100u);
  EXPECT_EQ(out.progress.pos, 2);  // two steps in 3000 bytes; the bar is not filled
}

// The pass is told 100 bytes but the source runs dry after 50. An empty read counts as the end
// only when the expected size has been reached.
TEST(ConversionPass, SourceThatEndsEarlyIsAReadFailure) {
  Outputs out;
  MemorySource source(std::string(50, 'a'));
  CArrayWriter writer;
  try {
    ConversionPass("x", source, 100, writer, "F", out.sinks());
    FAIL() << "no exception";
  } catch (const FileFailure& failure) {
    EXPECT_EQ(failure.code(), FileRefusal::EndedEarly);
    EXPECT_STREQ(FileError(failure).what(), "Datei x kann nicht gelesen werden. Stream read error");
  }
  EXPECT_TRUE(out.listing.visible);
}

// Runs a pass reading the real file in large chunks, and one fed a byte per read.
class ChunkedEqualsByteAtATime : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ChunkedEqualsByteAtATime, SameListingPreviewAndProgressSteps) {
  const std::size_t size = GetParam();
  TempDir dir;
  const std::string bytes = testing::randomBytes(size, static_cast<std::uint32_t>(size));
  const std::string path = dir.write("Asset.wav", bytes);
  // One writer serves both passes, so state left over from the first would show up as a difference
  // in the second listing.
  CArrayWriter writer;

  Outputs chunked;
  ConversionPass(path, writer, "Snd", chunked.sinks());

  Outputs single;
  MemorySource source(bytes, 1);
  // Here the path supplies just the names for the header; the bytes come from the memory source.
  ConversionPass(path, source, size, writer, "Snd", single.sinks());

  EXPECT_EQ(chunked.listing.lines, single.listing.lines);
  EXPECT_EQ(chunked.preview.lines, single.preview.lines);
  EXPECT_EQ(chunked.progress.history, single.progress.history);
  EXPECT_EQ(chunked.progress.max, single.progress.max);
  EXPECT_EQ(chunked.preview.lines.size(), std::min<std::size_t>(size, 100));
  EXPECT_EQ(chunked.listing.lines[16], "// Source-File : asset.wav");
}

// The sizes sit around the edges: 16 bytes to a row, 100 preview lines, and a progress step each
// 1001 bytes, with 2003 just past the second step.
INSTANTIATE_TEST_SUITE_P(Sizes, ChunkedEqualsByteAtATime,
                         ::testing::Values(0, 1, 15, 16, 17, 99, 100, 101, 250, 1000, 1001, 2003,
                                           70'001, 600'000));

}  // namespace
}  // namespace brontel
