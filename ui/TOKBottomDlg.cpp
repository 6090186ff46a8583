/*
 * Shows the German help text in a small dialog of fixed size, centred on the primary screen. The
 * text is a list with one row per line, so it scrolls inside the frame while the buttons stay in
 * place. OK and Cancel both just close the dialog, with different results.
 */
#include "TOKBottomDlg.h"

#include <QFrame>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include "WindowFonts.h"

namespace brontel {

// Each entry becomes one row, and an empty one a blank row, so long sentences are broken by hand.
// QString reads narrow literals as UTF-8, so the umlauts need this file to be stored and compiled
// as UTF-8.
QStringList TOKBottomDlg::helpLines() {
  return {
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
}

TOKBottomDlg::TOKBottomDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("OKBottomDlg");
  setWindowTitle("Brontel - Help");
  setFont(WindowFonts::form());
  // CustomizeWindowHint drops the default decorations, leaving the title and the close button
  // named here. setWindowFlags hides a visible window, so it belongs before the first showing.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(313, 214);

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // Surrounds ListBox1 with a margin of 8 on every side: 8 + 8 = 16 for its corner, 297 - 16 = 281
  // for its width and 161 - 16 = 145 for its height.
  Bevel1->setGeometry(8, 8, 297, 161);

  OKBtn = new QPushButton("OK", this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setGeometry(79, 180, 75, 25);
  // Enter presses this button while no other button has the focus.
  OKBtn->setDefault(true);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

  CancelBtn = new QPushButton("Abbrechen", this);
  CancelBtn->setObjectName("CancelBtn");
  CancelBtn->setGeometry(159, 180, 75, 25);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);  // Esc rejects as well

  // Created after Bevel1, its sibling, and so stacked above it where the two overlap.
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  ListBox1->setGeometry(16, 16, 281, 145);
  ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListBox1->addItems(helpLines());

  setTabOrder(OKBtn, CancelBtn);
  setTabOrder(CancelBtn, ListBox1);

  // Without a screen the dialog keeps its default place. The size must be fixed before this, as
  // rect() supplies half of it: on a work area of 1920 x 1040 at 0,0 the centre 959,519 less
  // 156,106 gives 803,413.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

}  // namespace brontel
