/*
 * Drives the Qt help dialog as a user would and checks its text, its fixed layout, the ways of
 * closing it and what it keeps between showings. Tests that need the dialog open hand whenModal a
 * callback first and then call exec(), which blocks until that callback closes the dialog. Each
 * test builds its own dialog, so no state passes between them.
 */
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "TOKBottomDlg.h"
#include "UiTestSupport.h"

using brontel::TOKBottomDlg;

// Qt Test runs the private slots; one ending in _data fills the table from which its namesake runs
// once per row.
class TOKBottomDlgTest : public QObject {
  Q_OBJECT

 private slots:
  void holdsTheHelpLinesInOrder_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    // Line numbers count from 1, as a reader would; the samples cover umlauts, quotes and blank
    // lines, also the last two.
    const QList<QPair<int, QString>> lines = {
        {1, "Dieses Programm kann Hex-Files"},
        {4, ""},
        {5, "Die so erzeugten C-Files können von einer C-Library"},
        {6, "z.B. \"STM32_QK_Graphic\" benutzt werden um"},
        {14, "Anleitung-1 (HEX-File -> C-File) :"},
        {15, "============================="},
        {19, "Dieser Name wird später das erstellte Array erhalten."},
        {26, "Nach dem öffnen wird das File automatisch"},
        {29, "Zusätzlich werden noch einige Header-Texte"},
        {37, ""},
        {38, ""},
        {39, "Anleitung-2 (C-File -> Hex-File) :"},
        {48, "nach Bytewerten (Kennung \"0x\") durchsucht und"},
        {55, "(Die Endung muss zum Filetyp passen)"},
        {56, ""},
        {57, ""},
    };
    for (const auto& [line, text] : lines) QTest::addRow("line %d", line) << line << text;
  }
  void holdsTheHelpLinesInOrder() {
    QFETCH(int, line);
    QFETCH(QString, text);
    TOKBottomDlg dialog;
    QCOMPARE(dialog.ListBox1->count(), 57);
    QCOMPARE(dialog.ListBox1->item(line - 1)->text(), text);
  }

  void isTheDesignedFixedDialog() {
    TOKBottomDlg dialog;
    QCOMPARE(dialog.windowTitle(), "Brontel - Help");
    QCOMPARE(dialog.size(), QSize(313, 214));
    // Equal minimum and maximum sizes are what keeps the user from resizing the dialog.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QCOMPARE(dialog.OKBtn->geometry(), QRect(79, 180, 75, 25));
    QCOMPARE(dialog.CancelBtn->geometry(), QRect(159, 180, 75, 25));
    QCOMPARE(dialog.CancelBtn->text(), "Abbrechen");
    QCOMPARE(dialog.ListBox1->geometry(), QRect(16, 16, 281, 145));
    QVERIFY(dialog.OKBtn->isDefault());
    QCOMPARE(dialog.ListBox1->editTriggers(), QAbstractItemView::NoEditTriggers);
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
    // Set up before exec(), which blocks until something closes the dialog.
    brontel::testing::whenModal([&](QWidget* modal) {
      wasShown = modal == &dialog;
      if (way == "OK") QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
      if (way == "Abbrechen") QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
      if (way == "Enter") QTest::keyClick(&dialog, Qt::Key_Return);
      if (way == "Esc") QTest::keyClick(&dialog, Qt::Key_Escape);
      if (way == "close") dialog.close();
    });
    dialog.exec();
    QVERIFY(wasShown);
    QVERIFY(!dialog.isVisible());
  }

  void keepsSelectionAndScrollBetweenShowings() {
    TOKBottomDlg dialog;
    int scrolled = -1;
    brontel::testing::whenModal([&](QWidget*) {
      dialog.ListBox1->setCurrentRow(50);
      dialog.ListBox1->scrollToBottom();
      scrolled = dialog.ListBox1->verticalScrollBar()->value();
      dialog.accept();
    });
    dialog.exec();
    // A value above 0 proves that the list really scrolled, so the last comparison is not just 0
    // with 0.
    QVERIFY(scrolled > 0);
    // The second showing does nothing but close, so row and scroll value can only come from the
    // first.
    brontel::testing::whenModal([&](QWidget*) { dialog.reject(); });
    dialog.exec();
    QCOMPARE(dialog.ListBox1->currentRow(), 50);
    QCOMPARE(dialog.ListBox1->verticalScrollBar()->value(), scrolled);
  }
};

QTEST_MAIN(TOKBottomDlgTest)
#include "TOKBottomDlgTest.moc"
