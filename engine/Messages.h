#pragma once

#include <string>
#include <string_view>

namespace brontel {

// Every text the engine shows to a user, in one place.
class Messages {
 public:
  static std::string cannotOpen(std::string_view path, std::string_view reason);
  static std::string cannotCreate(std::string_view path, std::string_view reason);
  static std::string cannotRead(std::string_view path, std::string_view reason);
  static std::string cannotWrite(std::string_view path, std::string_view reason);
  static std::string nothingToSave();
  static std::string invalidArrayName(std::string_view name);
  static std::string outOfMemory();

  // Reasons of our own, worded like the system's.
  static constexpr std::string_view kNotRegular = "Not a regular file";
  static constexpr std::string_view kEndedEarly = "Stream read error";
  // How standard input and output are named in messages and in the C text.
  static constexpr std::string_view kStandardInput = "stdin";
  static constexpr std::string_view kStandardOutput = "stdout";
};

}  // namespace brontel
