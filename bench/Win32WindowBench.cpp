// Converts a 10 MB and a 100 MB source in the real Win32 window, as Open does once the file is
// chosen, and reports the time to the listing shown and the memory above the idle window.
// Runs on Windows or under wine.
// windows.h first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <psapi.h>
// clang-format on

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "TForm1.h"

namespace {

std::size_t privateBytes() {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  ::K32GetProcessMemoryInfo(::GetCurrentProcess(),
                            reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
  return counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage;
}

void writeRandom(const std::string& path, std::size_t size) {
  std::ofstream file(path, std::ios::binary);
  std::mt19937_64 generator(7);
  std::string block(1 << 20, '\0');
  for (std::size_t left = size; left > 0;) {
    for (std::size_t i = 0; i < block.size(); i += 8) {
      const auto value = generator();
      block.replace(i, 8, reinterpret_cast<const char*>(&value), 8);
    }
    const std::size_t part = left < block.size() ? left : block.size();
    file.write(block.data(), static_cast<std::streamsize>(part));
    left -= part;
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  brontel::win32::TForm1 form(instance);
  ::ShowWindow(form.handle(), SW_SHOW);
  ::UpdateWindow(form.handle());
  wchar_t folder[MAX_PATH];
  ::GetTempPathW(MAX_PATH, folder);
  std::string base;
  for (const wchar_t* c = folder; *c; ++c) base += static_cast<char>(*c);
  const std::string empty = base + "brontel-bench-empty.bin";
  writeRandom(empty, 0);

  for (std::size_t megabytes : {10u, 100u}) {
    const std::size_t size = megabytes * 1000 * 1000;
    const std::string path = base + "brontel-bench-" + std::to_string(megabytes) + ".bin";
    writeRandom(path, size);
    form.logic().convertFile(empty);  // releases the last listing before measuring
    const std::size_t idle = privateBytes();
    const auto start = std::chrono::steady_clock::now();
    form.logic().convertFile(path);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double perByte = static_cast<double>(privateBytes() - idle) / static_cast<double>(size);
    std::printf(
        "%3zu MB: press to listing shown %.3f s, memory above idle %.2f bytes/source byte, "
        "%d progress repaints\n",
        megabytes, seconds, perByte, form.progressBar().repaints());
    std::fflush(stdout);
    ::DeleteFileA(path.c_str());
  }
  ::DeleteFileA(empty.c_str());
  return 0;
}
