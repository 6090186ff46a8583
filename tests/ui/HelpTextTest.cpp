/*
 * Pins the text of the help dialog by comparing the items of ListBox1 in the shared window
 * description with a list written out here, so a changed, dropped, added or swapped line fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowDescription.h"

namespace brontel {
namespace {

// The help dialog's 57 lines, word for word as designed; both front-ends show these.
TEST(HelpText, HoldsTheDesignedLinesInOrder) {
  // The list is a second copy of the text, so a deliberate change to the help has to be made here
  // too. Empty strings are blank lines and count as items, down to the two at the end.
  const std::vector<std::string> designed = {
      "Dieses Programm kann Hex-Files",
      "(z.B. BMP oder JPG) in C-Files umwandeln",
      "und umgekehrt.",
      "",
      "Die so erzeugten C-Files können von einer C-Library",
      "z.B. \"STM32_QK_Graphic\" benutzt werden um",
      "z.B. Bilder auf einem LC-Display anzuzeigen.",
      "",
      "es können auch WAV oder MP3-Files",
      "in C-Files umgewandelt werden",
      "um dann mit den entsprechenden Librarys",
      "in das Flash der CPU eingebunden zu werden",
      "",
      "Anleitung-1 (HEX-File -> C-File) :",
      "=============================",
      "",
      "1.)",
      "File-Name :",
      "Dieser Name wird später das erstellte Array erhalten.",
      "",
      "2.)",
      "Laden von einem Hex-File:",
      "Den Radio-Button auf \"Hex-File\" einstellen",
      "und mit dem Button \"Open\" ein File laden.",
      "",
      "Nach dem öffnen wird das File automatisch",
      "Byteweise in ein Array gewandelt.",
      "",
      "Zusätzlich werden noch einige Header-Texte",
      "eingefügt und am File-Ende wird die Struktur",
      "mit Anzahl der Bytes gespeichert.",
      "",
      "3.)",
      "File speichern : [Save]",
      "Das erstellte File kann als C-File gespeichert",
      "werden.",
      "",
      "",
      "Anleitung-2 (C-File -> Hex-File) :",
      "=============================",
      "",
      "1.)",
      "Laden von einem C-File:",
      "Den Radio-Button auf \"C-File\" einstellen",
      "und mit dem Button \"Open\" ein File laden.",
      "",
      "Nach dem öffnen wird das File automatisch",
      "nach Bytewerten (Kennung \"0x\") durchsucht und",
      "in ein Hex-File gewandelt.",
      "",
      "2.)",
      "File speichern : [Save]",
      "Das erstellte File kann z.B. als BMP oder JPG-File",
      "gespeichert werden.",
      "(Die Endung muss zum Filetyp passen)",
      "",
      "",
  };
  // ASSERT ends the test here when the expected list itself has lost or gained a line, before that
  // could be taken for a difference in the description.
  ASSERT_EQ(designed.size(), 57u);
  // Vector equality covers length, order and bytes, so one different umlaut or trailing space is
  // enough to fail.
  EXPECT_EQ(WindowDescription::helpDialog().control("ListBox1").items, designed);
}

}  // namespace
}  // namespace brontel
