/*
 * Checks the Qt help dialog against its description and its designed geometry, then drives it by
 * mouse and keyboard through real modal runs. A test that runs the dialog arms whenModal first,
 * because exec() blocks and the act can run only from a timer inside its event loop. What the act
 * sees goes into local variables that are compared after exec() returns, since a failing QCOMPARE
 * inside the act would leave only the act, with the dialog still open.
 */
#include <QApplication>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "TOKBottomDlg.h"
#include "UiTestSupport.h"
#include "WindowDescription.h"

using brontel::qt::TOKBottomDlg;
using brontel::testing::control;

class TOKBottomDlgTest : public QObject {
  Q_OBJECT

 private:
  // Made together with the test object, which QTEST_MAIN builds after the QApplication that a
  // widget needs.
  TOKBottomDlg dialog_;

 private slots:
  // The list shows the description's lines, in order; their words are checked without a
  // toolkit, also under wine.
  void showsTheDescriptionsHelpLines() {
    const auto& items = brontel::WindowDescription::helpDialog().control("ListBox1").items;
    auto* list = control<QListWidget>(dialog_, "ListBox1");
    // A wrong count ends the test here, so the loop below cannot index past the description's
    // items.
    QCOMPARE(list->count(), static_cast<int>(items.size()));
    for (int i = 0; i < list->count(); ++i)
      QCOMPARE(list->item(i)->text(), QString::fromStdString(items[static_cast<std::size_t>(i)]));
  }

  void isTheDesignedFixedDialog() {
    TOKBottomDlg dialog;
    QCOMPARE(dialog.windowTitle(), "Brontel - Help");
    QCOMPARE(dialog.size(), QSize(313, 214));
    // Equal limits are what keep the user from resizing the window.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    // A dialog's border: a title and a close button, nothing to minimise or maximise.
    QVERIFY(
        !(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(control<QPushButton>(dialog, "OKBtn")->geometry(), QRect(79, 180, 75, 25));
    QCOMPARE(control<QPushButton>(dialog, "CancelBtn")->geometry(), QRect(159, 180, 75, 25));
    QCOMPARE(control<QPushButton>(dialog, "CancelBtn")->text(), "Abbrechen");
    QCOMPARE(control<QListWidget>(dialog, "ListBox1")->geometry(), QRect(16, 16, 281, 145));
    QVERIFY(control<QPushButton>(dialog, "OKBtn")->isDefault());
    QCOMPARE(control<QListWidget>(dialog, "ListBox1")->editTriggers(),
             QAbstractItemView::NoEditTriggers);
    // Its lines are as high as designed, as the listing's are.
    QListWidget* list = control<QListWidget>(dialog, "ListBox1");
    // Qt answers -1 for a row that does not exist, so this also needs at least one line in the
    // list.
    QCOMPARE(list->sizeHintForRow(0), 13);
  }

  // Each row runs everyWayOutClosesIt once with a new dialog. The text must match one of the
  // comparisons there, or nothing closes the dialog and whenModal's time limit fails the test.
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
    // Stays false if exec() returns without the act having met this very dialog, so a dialog that
    // never came up cannot pass as closed.
    bool wasShown = false;
    brontel::testing::whenModal([&](QWidget* modal) {
      wasShown = modal == &dialog;
      if (way == "OK") QTest::mouseClick(control<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
      if (way == "Abbrechen")
        QTest::mouseClick(control<QPushButton>(dialog, "CancelBtn"), Qt::LeftButton);
      // The key goes to the dialog, not to a button, so closing relies on the dialog's own
      // handling of Enter and its default button.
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
    // The number of Tab presses counted from OK. With 2 the focus is on the list, which leaves
    // Enter to the default button, so exec() returns Accepted.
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
      // Three presses lead full circle back to OK, so the presses counted by tabs start from OK
      // again.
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
      // Choosing a row scrolls it into view, so scrolling to the bottom comes second and settles
      // the position that is recorded.
      control<QListWidget>(dialog, "ListBox1")->setCurrentRow(50);
      control<QListWidget>(dialog, "ListBox1")->scrollToBottom();
      scrolled = control<QListWidget>(dialog, "ListBox1")->verticalScrollBar()->value();
      dialog.accept();
    });
    dialog.exec();
    // Above 0 the list has really moved; at 0 a position lost between the showings would look the
    // same as a kept one.
    QVERIFY(scrolled > 0);
    brontel::testing::whenModal([&](QWidget*) { dialog.reject(); });
    dialog.exec();
    QCOMPARE(control<QListWidget>(dialog, "ListBox1")->currentRow(), 50);
    QCOMPARE(control<QListWidget>(dialog, "ListBox1")->verticalScrollBar()->value(), scrolled);
  }
};

// The Q_OBJECT class is defined in this source file, so the moc output has to be included after
// it.
QTEST_MAIN(TOKBottomDlgTest)
#include "TOKBottomDlgTest.moc"
