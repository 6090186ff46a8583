// The GDB client on whatever a server may send: a RemoteFailure or the bytes asked for, never a
// crash, a hang or a read past the reply. The input is the server's whole byte stream.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "remote/GdbClient.h"
#include "remote/RemoteFailure.h"

namespace {

class ScriptedServer : public brontel::GdbLink {
 public:
  ScriptedServer(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  void send(std::span<const std::uint8_t>) override {}
  std::size_t receive(std::uint8_t* buffer, std::size_t capacity) override {
    // In small pieces, so that every framing state meets the end of a piece.
    const std::size_t count = std::min({capacity, size_ - at_, std::size_t{7}});
    std::memcpy(buffer, data_ + at_, count);
    at_ += count;
    return count;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_, at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ScriptedServer server(data, size);
  brontel::GdbClient client(server);
  std::vector<std::uint8_t> bytes(100);
  try {
    client.start();
    client.crc(0x08000000, bytes.size());
    client.read(0x08000000, bytes);
  } catch (const brontel::RemoteFailure&) {
  }
  return 0;
}
