#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TempDir.h"

namespace brontel::testing {

struct CliRun {
  int status;
  std::string out;
  std::string err;
};

// Runs `brontel-cli ARGS` through the shell, with `prefix` placed before it.
inline CliRun cli(const TempDir& dir, const std::string& args, const std::string& prefix = "") {
  const std::string out = dir.file(".stdout"), err = dir.file(".stderr");
  const std::string command =
      prefix + "'" BRONTEL_CLI_PATH "' " + args + " >'" + out + "' 2>'" + err + "'";
  const int raw = std::system(command.c_str());
  CliRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(out), readFile(err)};
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}

// `text` as one word for the POSIX shell.
inline std::string shellWord(const std::string& text) {
  std::string word = "'";
  for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

}  // namespace brontel::testing
