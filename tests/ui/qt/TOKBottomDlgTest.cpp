#include <QApplication>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "TOKBottomDlg.h"
#include "UiTestSupport.h"

using brontel::qt::TOKBottomDlg;
using brontel::testing::control;

class TOKBottomDlgTest : public QObject {
  Q_OBJECT

 private:
  TOKBottomDlg dialog_;

 private slots:
  void holdsTheHelpLinesInOrder_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    const QStringList lines = {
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
    QCOMPARE(lines.size(), 57);
    for (int i = 0; i < lines.size(); ++i) QTest::addRow("line %d", i + 1) << i + 1 << lines[i];
  }
  void holdsTheHelpLinesInOrder() {
    QFETCH(int, line);
    QFETCH(QString, text);
    QCOMPARE(control<QListWidget>(dialog_, "ListBox1")->count(), 57);
    QCOMPARE(control<QListWidget>(dialog_, "ListBox1")->item(line - 1)->text(), text);
  }

  void isTheDesignedFixedDialog() {
    TOKBottomDlg dialog;
    QCOMPARE(dialog.windowTitle(), "Brontel - Help");
    QCOMPARE(dialog.size(), QSize(313, 214));
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QCOMPARE(control<QPushButton>(dialog, "OKBtn")->geometry(), QRect(79, 180, 75, 25));
    QCOMPARE(control<QPushButton>(dialog, "CancelBtn")->geometry(), QRect(159, 180, 75, 25));
    QCOMPARE(control<QPushButton>(dialog, "CancelBtn")->text(), "Abbrechen");
    QCOMPARE(control<QListWidget>(dialog, "ListBox1")->geometry(), QRect(16, 16, 281, 145));
    QVERIFY(control<QPushButton>(dialog, "OKBtn")->isDefault());
    QCOMPARE(control<QListWidget>(dialog, "ListBox1")->editTriggers(),
             QAbstractItemView::NoEditTriggers);
    // Its lines are as high as designed, as the listing's are.
    QListWidget* list = control<QListWidget>(dialog, "ListBox1");
    QCOMPARE(list->sizeHintForRow(0), 13);
  }

  void everyWayOutClosesIt_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("OK") << "OK";
    QTest::newRow("Abbrechen") << "Abbrechen";
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("close box") << "close";
  }
  void everyWayOutClosesIt() {
    QFETCH(QString, way);
    TOKBottomDlg dialog;
    bool wasShown = false;
    brontel::testing::whenModal([&](QWidget* modal) {
      wasShown = modal == &dialog;
      if (way == "OK") QTest::mouseClick(control<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
      if (way == "Abbrechen")
        QTest::mouseClick(control<QPushButton>(dialog, "CancelBtn"), Qt::LeftButton);
      if (way == "Enter") QTest::keyClick(&dialog, Qt::Key_Return);
      if (way == "Esc") QTest::keyClick(&dialog, Qt::Key_Escape);
      if (way == "close") dialog.close();
    });
    dialog.exec();
    QVERIFY(wasShown);
    QVERIFY(!dialog.isVisible());
  }

  // The keyboard: focus on OK, Tab OK -> Abbrechen -> the list -> OK, Enter presses the focused
  // button, or OK from the list.
  void keyboardWalksItsTabOrder_data() {
    QTest::addColumn<int>("tabs");
    QTest::addColumn<int>("result");
    QTest::newRow("Enter on OK") << 0 << int(QDialog::Accepted);
    QTest::newRow("Enter on Abbrechen") << 1 << int(QDialog::Rejected);
    QTest::newRow("Enter on the list") << 2 << int(QDialog::Accepted);
  }
  void keyboardWalksItsTabOrder() {
    QFETCH(int, tabs);
    QFETCH(int, result);
    TOKBottomDlg dialog;
    QStringList walked;
    // The dialog's own focus child: under load the window may not be active yet.
    brontel::testing::whenModal([&](QWidget*) {
      walked << dialog.focusWidget()->objectName();
      for (int i = 0; i < 3; ++i) {
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
        walked << dialog.focusWidget()->objectName();
      }
      for (int i = 0; i < tabs; ++i) QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
      QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
    });
    QCOMPARE(dialog.exec(), result);
    QCOMPARE(walked, QStringList({"OKBtn", "CancelBtn", "ListBox1", "OKBtn"}));
  }

  void keepsSelectionAndScrollBetweenShowings() {
    TOKBottomDlg dialog;
    int scrolled = -1;
    brontel::testing::whenModal([&](QWidget*) {
      control<QListWidget>(dialog, "ListBox1")->setCurrentRow(50);
      control<QListWidget>(dialog, "ListBox1")->scrollToBottom();
      scrolled = control<QListWidget>(dialog, "ListBox1")->verticalScrollBar()->value();
      dialog.accept();
    });
    dialog.exec();
    QVERIFY(scrolled > 0);
    brontel::testing::whenModal([&](QWidget*) { dialog.reject(); });
    dialog.exec();
    QCOMPARE(control<QListWidget>(dialog, "ListBox1")->currentRow(), 50);
    QCOMPARE(control<QListWidget>(dialog, "ListBox1")->verticalScrollBar()->value(), scrolled);
  }
};

QTEST_MAIN(TOKBottomDlgTest)
#include "TOKBottomDlgTest.moc"
