#pragma once

#include <string>

#include "Contact.h"

namespace brontel::testing {

// The C text of the 20-byte sound.wav with bytes i * 13 and the array name File1, written out
// as the format says, independent of the code that makes it.
inline std::string soundWavText() {
  const std::string separator = "//--------------------------------------------------------------";
  std::string text;
  for (const std::string& line : {
           separator,
           std::string("// Autor    : QK"),
           "// EMail    : " + std::string(kAuthorEmail),
           "// Web      : " + std::string(kWebAddress),
           separator,
           std::string(),
           std::string(),
           separator,
           std::string("// Includes"),
           separator,
           std::string("#include \"..\\stm32_qk_cs43l22.h\""),
           std::string(),
           std::string(),
           separator,
           std::string("// File-Daten"),
           std::string("// erstellt von QK mit Brontel 1.3"),
           std::string("// Source-File : sound.wav"),
           separator,
           std::string("const uint8_t File1_Table[] = {"),
           std::string("0x00,0x0D,0x1A,0x27,0x34,0x41,0x4E,0x5B,0x68,0x75,0x82,0x8F,0x9C,0xA9,0xB6,"
                       "0xC3,"),
           std::string("0xD0,0xDD,0xEA,0xF7,"),
           std::string("};"),
           std::string(),
           std::string(),
           separator,
           std::string("// WAV-Struktur"),
           separator,
           std::string("QK_WAV File1 = {"),
           std::string("  File1_Table, // Audio-Daten"),
           std::string("  20,         // Anzahl der Bytes"),
           std::string("};"),
           std::string(),
       }) {
    text += line + "\r\n";
  }
  return text;
}

}  // namespace brontel::testing
