#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "os/OutputFile.h"
#include "stream/ByteSink.h"

namespace brontel {

// Writes a new version of a file so that the old one survives any failure, a signal or a power
// loss: the bytes go to a temporary file beside the target, which is flushed to the disk (unless
// Unsynced) and replaces the target only on commit(). A symlink is followed to the file at its end,
// which is replaced with its mode, owner and group; the link stays a link. Other hard links to the
// target keep the old content. A target that exists but is no regular file (a device, a pipe,
// standard output reached through a link) is written in place.
class ReplacingFile : public ByteSink {
 public:
  // Whether the new version is flushed to the disk before it replaces the target. Unsynced
  // leaves that to the system, for a file that a build makes again when it is lost: the target
  // is still replaced in one step, so that no reader sees half a file, but a power loss may
  // leave it empty.
  enum class Flush : std::uint8_t { Synced, Unsynced };

  // Throws FileFailure (Create) when the target cannot be written.
  explicit ReplacingFile(const std::string& target, Flush flush = Flush::Synced);
  // Throws FileFailure (Create) where the target's name is longer than its folder takes, so
  // that files written together can all be checked before any is created.
  static void checkName(const std::string& target);
  // Without a commit the temporary file is removed and the target is left as it was.
  ~ReplacingFile() override;
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  void write(const char* data, std::size_t size) override;
  // Puts the whole content on the disk (Synced), so that only commit()'s rename is left to fail.
  // Frees the file handle on POSIX, so that a batch can hold many finished files at once.
  void finish();
  // Replaces the target; finishes first where finish() was not called.
  void commit();

 private:
  // `keepOwner`: only the owner may read it until the target's owner and mode are set, where
  // the system has owners and modes.
  void createTemporary(bool keepOwner);

  std::string target_;     // as the user named it, for messages
  std::string end_;        // the file that is replaced: the target with its links followed
  std::string temporary_;  // empty when writing in place
  std::unique_ptr<OutputFile> file_;
  Flush flush_;
  int cleanupSlot_ = -1;
  bool finished_ = false;
  bool committed_ = false;
};

}  // namespace brontel
