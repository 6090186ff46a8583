/*
 * Drives the Qt main window through clicks, keys, drops and start arguments, and checks the
 * widgets, the listing, the held bytes and the written files. Controls are found by their design
 * names. With a ScriptedForm, the paths in `answers` stand for the user's choices in the file
 * dialogs and `showings` records how those dialogs were set up; tests on a plain TForm1 use the
 * real dialogs or none. A modal window blocks the click or key that opens it, so its callback is
 * set up first. Files live in a temporary directory renewed before each test.
 */
#include <sys/stat.h>

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>

#include "Accessibility.h"
#include "Contact.h"
#include "FileError.h"
#include "FocusStyle.h"
#include "ListingView.h"
#include "Messages.h"
#include "ProgressBar.h"
#include "SoundWavText.h"
#include "TOKBottomDlg.h"
#include "UiTestSupport.h"

using brontel::ControlAction;
using brontel::ControlDescription;
using brontel::ControlKind;
using brontel::WindowDescription;
using brontel::qt::TForm1;
using brontel::testing::catchMessageBox;
using brontel::testing::control;
using brontel::testing::ScriptedForm;

namespace {

// The binary dialogs' filters, as designed.
QStringList binaryFilters() {
  // The order counts: the first entry is the one a fresh open dialog is expected to have selected,
  // and its extension is the default suffix.
  return {"BMP-File (*.bmp)", "JPG-File (*.jpg)", "WAV-File (*.wav)", "MP3-File (*.mp3)",
          "ANY-File (*)"};
}

// A file that cannot be opened reads as "<missing>", which keeps an absent file apart from an
// empty one. The test that saves an empty C file depends on that difference.
QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// QVERIFY returns from this helper alone; the failure is recorded, but the calling test runs on.
// The QFile closes at the end of the scope, so the bytes are written out before the caller
// converts the file.
void writeAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Splitting an empty string gives a list with one empty entry, so empty text is turned into an
// empty list first; tests ask isEmpty() to see that nothing was converted.
QStringList previewLines(const TForm1& form) {
  const QString text = control<QTextEdit>(form, "RQuelle")->toPlainText();
  return text.isEmpty() ? QStringList() : text.split('\n');
}

// Copies the whole listing from the form's data, not from the view, so lines scrolled out of sight
// are included.
QStringList listingLines(const TForm1& form) {
  QStringList lines;
  const brontel::Listing& listing = form.listing();
  for (std::size_t i = 0; i < listing.size(); ++i) {
    const std::string_view line = listing.line(i);
    // The length goes along with the pointer because a string_view need not end in a zero byte.
    lines << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
  }
  return lines;
}

// A real mouse press and release in the middle of the button, so that hit testing and the click
// handler take part.
void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

}  // namespace

// The design's file dialogs, found by their names in the description.
QFileDialog* openDialog(const QWidget& form) {
  // Without a length, fromLatin1 reads up to a zero byte, so the name constant has to be
  // zero-terminated.
  return form.findChild<QFileDialog*>(QString::fromLatin1(WindowDescription::kOpenDialog.data()));
}
QFileDialog* saveDialog(const QWidget& form) {
  return form.findChild<QFileDialog*>(QString::fromLatin1(WindowDescription::kSaveDialog.data()));
}

// A file to convert as "brontel FILE" does, the seam that a drop goes through too.
std::vector<std::string> argumentsFor(const QString& path) { return {path.toUtf8().toStdString()}; }

// Holds the temporary directory and the slots that Qt Test runs in order of declaration; a test's
// rows come from the slot of the same name with _data added.
class TForm1Test : public QObject {
  Q_OBJECT

 private:
  // Replaced in init(), which runs before each test and each data row. Dropping the old directory
  // deletes its files, so no test sees those of another.
  std::unique_ptr<QTemporaryDir> dir_;
  QString file(const QString& name) const { return dir_->filePath(name); }

  // Writes the sample source and returns its path. Byte i is i * 13, so the values run from 0 to
  // 19 * 13 = 247 (F7h) and fit a byte without wrapping. Several tests derive their expected rows
  // from this, and a repeated call writes the same file again.
  QString twentyByteWav() {
    QByteArray bytes;
    for (int i = 0; i < 20; ++i) bytes.append(static_cast<char>(i * 13));
    writeAll(file("sound.wav"), bytes);
    return file("sound.wav");
  }

 private slots:
  // Runs once before the first test, so that the windows built later get the program's accessible
  // interfaces and focus drawing. The application takes ownership of the style.
  void initTestCase() {
    brontel::qt::Accessibility::install();
    QApplication::setStyle(new brontel::qt::FocusStyle);  // as the program's start-up sets it
  }
  void init() { dir_ = std::make_unique<QTemporaryDir>(); }

  // Geometries are relative to the parent widget, so a control in a group box counts from that
  // box: Btn_Save at 16,288 in GroupBox2 at 272,16 lies at 288,304 in the window.
  void controlsAreWhereTheDesignPutsThem_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::newRow("GroupBox1") << "GroupBox1" << QRect(16, 16, 249, 329) << "Source-File";
    QTest::newRow("QRB_Header") << "QRB_Header" << QRect(16, 72, 113, 17) << "C-File (Ascii)";
    QTest::newRow("Btn_Open") << "Btn_Open" << QRect(16, 288, 89, 33) << "Open and\nConvert";
    QTest::newRow("RQuelle") << "RQuelle" << QRect(16, 120, 217, 161) << "";
    QTest::newRow("PB1") << "PB1" << QRect(128, 296, 102, 17) << "";
    QTest::newRow("GroupBox2") << "GroupBox2" << QRect(272, 16, 305, 329) << "Target-File";
    QTest::newRow("Btn_Save") << "Btn_Save" << QRect(16, 288, 75, 33) << "Save";
    QTest::newRow("LZiel") << "LZiel" << QRect(16, 120, 273, 161) << "";
    QTest::newRow("ZName") << "ZName" << QRect(112, 96, 177, 21) << "File1";
    QTest::newRow("BtnHelp") << "BtnHelp" << QRect(216, 10, 81, 33) << "";
  }
  void controlsAreWhereTheDesignPutsThem() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    TForm1 form;
    auto* widget = form.findChild<QWidget*>(name);
    // Stops on a misspelt or absent name before the pointer is used.
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    // Only buttons, line edits and group boxes have a caption to compare, so the empty text given
    // for RQuelle and PB1 is not looked at.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) QCOMPARE(button->text(), text);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) QCOMPARE(edit->text(), text);
    if (auto* group = qobject_cast<QGroupBox*>(widget)) QCOMPARE(group->title(), text);
  }

  // The translation between the description and the widgets, walked control by control: each
  // is the toolkit's widget of its kind, in its state, and every control with an action
  // forwards its activation to the logic, whose state change then shows.
  void everyControlIsItsDescriptionsWidget() {
    ScriptedForm form;
    const WindowDescription& design = WindowDescription::mainWindow();
    for (const ControlDescription& described : design.controls) {
      const QString name =
          QString::fromUtf8(described.name.data(), static_cast<qsizetype>(described.name.size()));
      QWidget* widget = form.findChild<QWidget*>(name);
      QVERIFY2(widget, qPrintable(name));
      // The switch names the expected Qt class for the kind. Starting from null means that a new
      // ControlKind needs a case here before inherits() is asked.
      const char* type = nullptr;
      switch (described.kind) {
        case ControlKind::GroupBox:
          type = "QGroupBox";
          break;
        case ControlKind::RadioButton:
          type = "QRadioButton";
          break;
        case ControlKind::PushButton:
          type = "QPushButton";
          break;
        case ControlKind::SpeedButton:
          type = "QToolButton";
          break;
        case ControlKind::Preview:
          type = "QTextEdit";
          break;
        case ControlKind::Listing:
          // The meta-object holds the class name with its namespaces, so the string has to spell
          // them out.
          type = "brontel::qt::ListingView";
          break;
        case ControlKind::Edit:
          type = "QLineEdit";
          break;
        case ControlKind::Label:
          type = "QLabel";
          break;
        case ControlKind::ProgressBar:
          type = "QProgressBar";
          break;
        case ControlKind::Bevel:
          type = "QFrame";
          break;
        case ControlKind::List:
          type = "QListWidget";
          break;
      }
      // inherits() accepts subclasses too, so a control may be a specialised widget as long as it
      // is still of its kind.
      QVERIFY2(widget->inherits(type), qPrintable(name));
      QCOMPARE(widget->isEnabled(), described.enabled);
      if (auto* radio = qobject_cast<QRadioButton*>(widget))
        QCOMPARE(radio->isChecked(), described.checked);
      // Controls take the focus when the description gives them a tab position. Radio buttons are
      // expected to take it whatever their position, since the arrow keys move within a group.
      QCOMPARE(widget->focusPolicy() != Qt::NoFocus,
               described.tabPosition >= 0 || described.kind == ControlKind::RadioButton);
      // What has an action is a button the front-end can forward clicks of.
      if (described.action != ControlAction::None)
        QVERIFY2(qobject_cast<QAbstractButton*>(widget), qPrintable(name));
    }
    // Each action reaches the logic, and what the logic sets reaches the widgets.
    click(control<QRadioButton>(form, "QRB_Header"));
    // The target button is checked by the logic, not by the click itself, which landed on the
    // source button; this shows that the action went the whole way.
    QVERIFY(control<QRadioButton>(form, "ZRB_Hex")->isChecked());
    QVERIFY(!control<QLineEdit>(form, "ZName")->isEnabled());
    click(control<QRadioButton>(form, "QRB_Hex"));
    QVERIFY(control<QRadioButton>(form, "ZRB_Header")->isChecked());
    QVERIFY(control<QLineEdit>(form, "ZName")->isEnabled());
    click(control<QPushButton>(form, "Btn_Open"));
    // One more recorded showing after each click proves that the button reached the logic and that
    // it asked for the right dialog.
    QCOMPARE(form.showings.size(), 1);
    QCOMPARE(form.showings[0].dialog, "OpenDlg");
    click(control<QPushButton>(form, "Btn_Save"));
    QCOMPARE(form.showings.size(), 2);
    QCOMPARE(form.showings[1].dialog, "SaveDlg");
  }

  // A click anywhere in a radio button's designed rectangle takes, beyond its caption too.
  void radioButtonsTakeClicksInTheirWholeRectangle() {
    // The click lands 3 pixels from the right edge; in the 113 pixel wide QRB_Header that is x =
    // 110, beyond the short caption. A radio button's usual hit area can end with its caption, so
    // the widget has to widen it.
    ScriptedForm form;
    form.show();
    auto* cKind = control<QRadioButton>(form, "QRB_Header");
    QTest::mouseClick(cKind, Qt::LeftButton, {}, QPoint(cKind->width() - 3, cKind->height() / 2));
    QVERIFY(cKind->isChecked());
    // The target followed as well, so the click was handled in full and did not just change the
    // mark.
    QVERIFY(control<QRadioButton>(form, "ZRB_Hex")->isChecked());
  }

  // The listing scrolls sideways only where its lines do not fit: not while it is empty.
  void listingScrollsSidewaysOnlyWhereLinesDoNotFit() {
    ScriptedForm form;
    form.show();
    auto* listing = control<brontel::qt::ListingView>(form, "LZiel");
    // A scroll bar whose maximum is 0 has nowhere to go, which is how Qt expresses that the
    // content fits.
    QCOMPARE(listing->horizontalScrollBar()->maximum(), 0);
    form.convertAtStart(argumentsFor(twentyByteWav()));
    QVERIFY(listing->horizontalScrollBar()->maximum() > 0);  // a byte row is wider than the box
  }

  // Lines are selected with the mouse and Shift as in a list box, and copied by the platform's
  // keys or the context menu, one line end after each.
  void listingCopiesTheSelectedLines() {
    // Keys and clicks go to the widgets themselves, while the expected text is taken from the
    // form's listing, so view and data are checked against each other.
    ScriptedForm form;
    form.show();
    // Key sequences and focus need an active window, so the test waits for the window system here.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.convertAtStart(argumentsFor(twentyByteWav()));
    const QStringList lines = listingLines(form);
    auto* listing = control<brontel::qt::ListingView>(form, "LZiel");
    QWidget* rows = listing->viewport();
    const int row = brontel::WindowDescription::kItemHeight;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A known text in the clipboard tells a copy that did nothing from one that worked.
    clipboard->setText("before");

    QTest::mouseClick(rows, Qt::LeftButton, {}, {20, row / 2});
    QTest::mouseClick(rows, Qt::LeftButton, Qt::ShiftModifier, {20, 2 * row + row / 2});
    QTest::keyClick(listing, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keySequence(listing, QKeySequence::Copy);
    QCOMPARE(clipboard->text(), lines.mid(0, 4).join('\n') + '\n');

    // End without Shift drops the run of four and selects the last line alone.
    QTest::keyClick(listing, Qt::Key_End);
    QTest::keySequence(listing, QKeySequence::Copy);
    QCOMPARE(clipboard->text(), lines.last() + '\n');

    // The menu: a right click on a line outside the selection selects it alone first.
    QStringList offered;
    // Set before the menu is asked for, because the menu has to be answered while it is open:
    // `offered` is compared directly after the event returns. With no popup open the callback
    // leaves the list empty and that comparison fails.
    QTimer::singleShot(100, [&offered] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      for (QAction* action : menu->actions())
        offered << action->text() + " " + action->shortcut().toString();
      // Triggering runs the command but does not close a menu opened this way, so it is closed
      // explicitly afterwards.
      menu->actions().constLast()->trigger();  // Select All
      menu->close();
    });
    QTest::mouseClick(rows, Qt::RightButton, {}, {20, row + row / 2});
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, {20, row + row / 2},
                                rows->mapToGlobal(QPoint(20, row + row / 2)));
    QApplication::sendEvent(rows, &menuEvent);
    QCOMPARE(offered, (QStringList{"&Copy Ctrl+C", "Select &All Ctrl+A"}));
    QTest::keySequence(listing, QKeySequence::Copy);
    QCOMPARE(clipboard->text(), lines.join('\n') + '\n');

    form.convertAtStart(argumentsFor(twentyByteWav()));  // a new listing selects nothing
    clipboard->setText("kept");
    // Copying with nothing selected must leave the clipboard as it was, not empty it.
    QTest::keySequence(listing, QKeySequence::Copy);
    QCOMPARE(clipboard->text(), "kept");
  }

  // Ctrl+A keeps the current line; Shift and an arrow then select from the anchor again, as
  // Qt's list views do.
  void selectAllKeepsTheCurrentLine() {
    ScriptedForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.convertAtStart(argumentsFor(twentyByteWav()));
    auto* listing = control<brontel::qt::ListingView>(form, "LZiel");
    const int row = brontel::WindowDescription::kItemHeight;
    QTest::mouseClick(listing->viewport(), Qt::LeftButton, {}, {20, 2 * row + row / 2});
    QTest::keyClick(listing, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(listing->selection().current(), std::optional<std::size_t>(2));
    // The run grows to the whole listing while the current line checked above is still 2.
    QCOMPARE(listing->selection().range().size(), static_cast<std::size_t>(listing->lineCount()));
    QTest::keyClick(listing, Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(listing->selection().range().first, std::size_t{1});
    QCOMPARE(listing->selection().range().end, std::size_t{3});
  }

  // A screen reader reads the listing as a list of the lines in view, each with its text and
  // its selection, and follows it as it scrolls.
  void listingTellsAScreenReaderItsLinesInView() {
    ScriptedForm form;
    form.show();
    auto* listing = control<brontel::qt::ListingView>(form, "LZiel");
    // The same interface is kept over the conversion below, so it must follow the listing and not
    // hold a picture of it from the start.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(listing);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    // An empty listing has no children, not one blank item.
    QCOMPARE(list->childCount(), 0);
    form.convertAtStart(argumentsFor(twentyByteWav()));
    const QStringList lines = listingLines(form);
    const int inView = listing->visibleLineCount();
    // The later checks need lines outside the view, so the test makes sure that the window shows
    // some of the listing but not the whole of it.
    QVERIFY(inView > 5 && inView < lines.size());
    QCOMPARE(list->childCount(), inView);
    QAccessibleInterface* first = list->child(0);
    QCOMPARE(first->role(), QAccessible::ListItem);
    QCOMPARE(first->text(QAccessible::Name), lines[0]);
    QCOMPARE(first->parent(), list);
    QCOMPARE(list->indexOfChild(first), 0);
    QVERIFY(!first->state().selected);
    QTest::mouseClick(listing->viewport(), Qt::LeftButton, {}, {20, 3});
    QVERIFY(first->state().selected);
    QCOMPARE(list->child(0), first);  // the same item while the line stays in view

    // As a one-column table, which is how Qt's AT-SPI bridge carries a list's selection.
    QAccessibleTableInterface* table = list->tableInterface();
    QVERIFY(table);
    // The table counts the whole listing, while the children of the list count just the lines in
    // view; the two interfaces number their parts differently once the view scrolls.
    QCOMPARE(table->rowCount(), lines.size());
    QCOMPARE(table->columnCount(), 1);
    const int row = listing->lineRect(0).height();
    QTest::mouseClick(listing->viewport(), Qt::LeftButton, Qt::ShiftModifier, {20, 2 * row + 3});
    QCOMPARE(table->selectedRows(), (QList<int>{0, 1, 2}));
    QCOMPARE(table->selectedRowCount(), 3);
    QVERIFY(table->isRowSelected(2) && !table->isRowSelected(3));
    QAccessibleInterface* cell = table->cellAt(2, 0);
    QVERIFY(cell && cell->state().selected);
    QCOMPARE(cell->tableCellInterface()->rowIndex(), 2);
    // The last line is out of view at this point, yet its cell can still be fetched and read.
    QCOMPARE(table->cellAt(lines.size() - 1, 0)->text(QAccessible::Name), lines.last());
    // One row past the end and a second column both give null, not a clamped cell.
    QVERIFY(!table->cellAt(lines.size(), 0) && !table->cellAt(0, 1));

    listing->verticalScrollBar()->setValue(listing->verticalScrollBar()->maximum());
    QCOMPARE(list->child(list->childCount() - 1)->text(QAccessible::Name), lines.last());
    QCOMPARE(list->indexOfChild(first), -1);  // scrolled out of view
    // The old pointer is still asked after its line has left the view; it reports itself
    // invisible, since a reader may hold on to an item.
    QVERIFY(first->state().invisible);
  }

  // All of a listing longer than the window copies at once: the count of selected rows is
  // whole, and the rows told by number stop at the copy limit.
  void aScreenReaderIsToldALongSelectionByItsCount() {
    ScriptedForm form;
    const auto rows = static_cast<qsizetype>(brontel::FormLogic::kCopyLimit);
    // The listing puts 16 bytes in a row, so rows * 16 bytes make exactly as many byte rows as the
    // copy limit. The text lines around them push the listing over it.
    writeAll(file("long.bmp"), QByteArray(rows * 16, 'x'));
    form.convertAtStart(argumentsFor(file("long.bmp")));
    auto* listing = control<brontel::qt::ListingView>(form, "LZiel");
    QVERIFY(listing->lineCount() > rows);
    listing->selectAll();
    QAccessibleTableInterface* table =
        QAccessible::queryAccessibleInterface(listing)->tableInterface();
    // The count covers the whole selection, beyond the limit that the row numbers below stop at.
    QCOMPARE(table->selectedRowCount(), listing->lineCount());
    const QList<int> told = table->selectedRows();
    QCOMPARE(told.size(), rows);
    // Row numbers start at 0, so the last of `rows` entries is rows - 1: the front part of the
    // selection is told, without gaps at its end.
    QCOMPARE(told.back(), rows - 1);
  }

  // What a screen reader hears: the labels name their controls, the help button says Help and
  // the listing is named after its group.
  void controlsCarryTheNamesAScreenReaderSpeaks() {
    TForm1 form;
    // A buddy is how Qt ties a label to its control: a screen reader takes the control's name from
    // it.
    QCOMPARE(control<QLabel>(form, "Label1")->buddy(), control<QTextEdit>(form, "RQuelle"));
    QCOMPARE(control<QLabel>(form, "Label2")->buddy(), control<QLineEdit>(form, "ZName"));
    QCOMPARE(control<QToolButton>(form, "BtnHelp")->accessibleName(), "Help");
    QCOMPARE(control<brontel::qt::ListingView>(form, "LZiel")->accessibleName(), "Target-File");
    brontel::qt::TOKBottomDlg help;
    QCOMPARE(control<QListWidget>(help, "ListBox1")->accessibleName(), "Brontel - Help");
    // No line break in a name, no description that repeats one, no unnamed frame.
    QCOMPARE(control<QPushButton>(form, "Btn_Open")->accessibleName(), "Open and Convert");
    QAccessibleInterface* helpButton =
        QAccessible::queryAccessibleInterface(control<QToolButton>(form, "BtnHelp"));
    // The button's name is already Help; a description saying the same would be read out twice.
    QCOMPARE(helpButton->text(QAccessible::Description), QString());
    QCOMPARE(control<QFrame>(help, "Bevel1")->accessibleName(), "Brontel - Help");
  }

  // Every focus is seen: the start focus with its ring from the first frame, and the listing,
  // empty or filled, where Tab takes it; a screen reader's focus goes to its current line.
  void everyFocusIsSeen() {
    ScriptedForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Qt sets this attribute once the keyboard has moved the focus, and styles may hide the focus
    // ring until then. It has to be set from the start for the first focus to be visible.
    QVERIFY(form.testAttribute(Qt::WA_KeyboardFocusChange));
    auto* listing = control<brontel::qt::ListingView>(form, "LZiel");
    // Taken while the listing is empty, so the difference below can only come from the focus and
    // not from a line.
    const QImage unfocused = listing->viewport()->grab().toImage();
    listing->setFocus(Qt::TabFocusReason);
    // Focus may arrive through the event loop, so the check is repeated until it holds or times
    // out.
    QTRY_VERIFY(listing->hasFocus());
    QVERIFY(listing->viewport()->grab().toImage() != unfocused);
    form.convertAtStart(argumentsFor(twentyByteWav()));
    // The listing has the focus from before; giving it up first makes the next setFocus a real
    // change that has to be announced.
    listing->clearFocus();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(listing);
    listing->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(listing->hasFocus());
    // No line has been clicked, so the first line is the one expected to carry the focus.
    QVERIFY(list->child(0)->state().focused);
  }

  // Every focus indicator stands out at least 3:1 from what it covers, measured on the window's
  // own pixels, in the light palette and a dark one: the radio button's, the button's and the
  // listing line's; so does the circle of an unchecked radio button against the window.
  void everyFocusIndicatorStandsOut() {
    // Sets just the roles named below, without a colour group, so active and inactive windows look
    // alike.
    QPalette dark;
    for (const auto& [role, colour] : {std::pair{QPalette::Window, QColor(30, 30, 30)},
                                       {QPalette::WindowText, Qt::white},
                                       {QPalette::Base, QColor(43, 43, 43)},
                                       {QPalette::Text, Qt::white},
                                       {QPalette::Button, QColor(53, 53, 53)},
                                       {QPalette::ButtonText, Qt::white},
                                       {QPalette::Highlight, QColor(42, 130, 218)},
                                       {QPalette::HighlightedText, Qt::white}})
      dark.setColor(role, colour);
    for (const bool isDark : {false, true}) {
      ScriptedForm form;
      // Set before the window is shown, so its first painting already uses the dark colours.
      if (isDark) form.setPalette(dark);
      form.show();
      QVERIFY(QTest::qWaitForWindowExposed(&form));
      form.convertAtStart(argumentsFor(twentyByteWav()));
      auto* listing = control<brontel::qt::ListingView>(form, "LZiel");
      // The name field is where the focus waits while a control is pictured without it.
      auto* name = control<QLineEdit>(form, "ZName");
      for (QWidget* control :
           std::initializer_list<QWidget*>{control<QRadioButton>(form, "QRB_Hex"),
                                           control<QPushButton>(form, "Btn_Open"), listing}) {
        // The listing paints its lines on its viewport, so that is the surface to grab; the other
        // controls paint on themselves.
        QWidget* surface = control == listing ? listing->viewport() : control;
        // The focus is moved away for the first picture and onto the control for the second, so
        // the two differ by the focus indicator.
        name->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(name->hasFocus());
        const QImage before = surface->grab().toImage();
        control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control->hasFocus());
        const QImage after = surface->grab().toImage();
        // Equal colours have a contrast of 1, the lowest there is, so the search starts there. It
        // compares each pixel with the one at the same place before and keeps the highest ratio.
        double most = 1;
        for (int y = 0; y < after.height(); ++y)
          for (int x = 0; x < after.width(); ++x)
            most = std::max(most, brontel::qt::FocusStyle::contrast(after.pixelColor(x, y),
                                                                    before.pixelColor(x, y)));
        qInfo("%s palette, %s: focus stands out %.2f:1", isDark ? "dark" : "light",
              qPrintable(control->objectName()), most);
        // An indicator that is not drawn leaves the ratio at 1.00 and fails; the line printed
        // before tells the measured value in either case.
        QVERIFY2(most >= 3.0, qPrintable(control->objectName()));
      }
      auto* unchecked = control<QRadioButton>(form, "QRB_Header");
      // The style needs an option filled from the widget to say where it draws the circle; with
      // the rectangle from there, the caption's pixels stay out of the measurement.
      QStyleOptionButton option;
      option.initFrom(unchecked);
      const QRect circle =
          unchecked->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, unchecked);
      const QImage image = unchecked->grab().toImage();
      // Here the pixels are compared with the plain window colour and not with an earlier picture,
      // because the circle has to stand out from its ground without any focus.
      const QColor window = unchecked->palette().color(QPalette::Window);
      double most = 1;
      for (int y = circle.top(); y <= circle.bottom(); ++y)
        for (int x = circle.left(); x <= circle.right(); ++x)
          most = std::max(most, brontel::qt::FocusStyle::contrast(image.pixelColor(x, y), window));
      qInfo("%s palette, unchecked radio circle: %.2f:1", isDark ? "dark" : "light", most);
      QVERIFY(most >= 3.0);
    }
  }

  // Under a dark theme the help picture's black word stays readable on a light face.
  void helpPictureStaysReadableUnderADarkTheme() {
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    // Set for the application before the form is built, as a desktop theme would be.
    QApplication::setPalette(dark);
    {
      TForm1 form;
      auto* help = control<QToolButton>(form, "BtnHelp");
      // The button must fill its own background, or the light colour set in its palette would not
      // be painted.
      QVERIFY(help->autoFillBackground());
      // Lightness runs from 0 to 255; the dark button colour 0x35 is 53, so a value above 200
      // shows that the face was replaced.
      QVERIFY(help->palette().color(help->backgroundRole()).lightness() > 200);
    }
    // The palette belongs to the application, so it is put back for the light form below and for
    // the tests that follow.
    QApplication::setPalette(before);
    TForm1 light;
    QVERIFY(!control<QToolButton>(light, "BtnHelp")->autoFillBackground());  // as designed
    // A dark style sheet, which the palette does not tell: the face stays light as well.
    qApp->setStyleSheet("QWidget { background-color: #1e1e1e; color: white; }");
    {
      TForm1 sheet;
      sheet.show();
      QVERIFY(QTest::qWaitForWindowExposed(&sheet));
      // The face is read from the painted pixels here, since a style sheet does not show in the
      // palette. The 61 x 22 picture leaves a margin in the 81 x 33 button, so pixel 1,1 is face
      // and not picture.
      const QImage face = control<QToolButton>(sheet, "BtnHelp")->grab().toImage();
      QVERIFY2(face.pixelColor(1, 1).lightness() > 200, qPrintable(face.pixelColor(1, 1).name()));
    }
    // The style sheet applies to the whole application as well and would darken the later tests.
    qApp->setStyleSheet("");
  }

  // F1 opens Help from any control, and the focus comes back to it afterwards.
  void f1OpensHelpAndTheFocusComesBack() {
    TForm1 form;
    brontel::qt::TOKBottomDlg help(&form);
    // The form opens the dialog it is given here, so the help window is the real one.
    form.setHelpDialog(&help);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto* name = control<QLineEdit>(form, "ZName");
    name->setFocus();
    QString shown;
    // The key click below does not return until the dialog closes, so the callback is set up
    // first. It ends the dialog by reject(), and `shown` is filled by the time it is compared.
    brontel::testing::whenModal([&shown](QWidget* modal) {
      shown = modal->windowTitle();
      qobject_cast<QDialog*>(modal)->reject();
    });
    QTest::keyClick(name, Qt::Key_F1);
    QCOMPARE(shown, "Brontel - Help");
    // The focus is asked of the form and not of the application, so the answer does not depend on
    // which window is active just then.
    QCOMPARE(form.focusWidget(), name);
  }

  void windowStartsAsDesigned() {
    // A form that has not been touched, so the checks below describe the start state alone.
    TForm1 form;
    QVERIFY(form.windowTitle().startsWith("Brontel 1.3 | QK | 09.2013 | "));
    QVERIFY(form.windowTitle().endsWith(QString::fromUtf8(brontel::kWebAddress.data())));
    QCOMPARE(form.size(), QSize(580, 349));
    // At the design's place where the screen has room for it, else moved just inside.
    const QRect area = form.screen()->availableGeometry();
    // The frame is compared and not just the inner area, so title bar and borders have to fit on
    // the screen too.
    QVERIFY(area.contains(form.frameGeometry()));
    // The design's rectangle ends at x = 996 and y = 652. On a smaller available area the exact
    // place is not asked for, just that the window fits.
    if (area.contains(QRect(417, 304, 580, 349))) QCOMPARE(form.pos(), QPoint(417, 304));
    QVERIFY(control<QRadioButton>(form, "QRB_Hex")->isChecked());
    QVERIFY(control<QRadioButton>(form, "ZRB_Header")->isChecked());
    // The target kind follows from the source kind, so its two buttons show a state and take no
    // clicks.
    QVERIFY(!control<QRadioButton>(form, "ZRB_Hex")->isEnabled() &&
            !control<QRadioButton>(form, "ZRB_Header")->isEnabled());
    QVERIFY(control<QLineEdit>(form, "ZName")->isEnabled());
    QCOMPARE(control<QRadioButton>(form, "QRB_Hex")->text(),
             "Hex-File (*.bmp | *.jpg | *.wav | *.mp3)");
    QCOMPARE(control<QLabel>(form, "Label1")->text(), "Preview (100 Bytes)");
    QCOMPARE(control<QLabel>(form, "Label2")->text(), "Name");
    QCOMPARE(control<QProgressBar>(form, "PB1")->minimum(), 0);
    // Bytes to save exist once a C source was converted, so a new window has none.
    QVERIFY(!form.heldBytes().present());
    // Without a focus policy a click on Help leaves the focus where the user was working.
    QCOMPARE(control<QToolButton>(form, "BtnHelp")->focusPolicy(), Qt::NoFocus);
    QCOMPARE(control<QToolButton>(form, "BtnHelp")->iconSize(), QSize(61, 22));
    QVERIFY(!form.windowIcon().isNull());
    // The design's 32 x 32 icon, and the artwork's other sizes for the desktop.
    QVERIFY(form.windowIcon().availableSizes().contains(QSize(32, 32)));
    QCOMPARE(form.windowIcon().availableSizes().size(), 6);
    // Captions are not cut off.
    for (QWidget* w : {static_cast<QWidget*>(control<QRadioButton>(form, "QRB_Hex")),
                       static_cast<QWidget*>(control<QRadioButton>(form, "ZRB_Hex")),
                       static_cast<QWidget*>(control<QLabel>(form, "Label1"))}) {
      // The size hint is what the widget needs for its text in the current font, so a narrower
      // widget would cut it off.
      QVERIFY2(w->width() >= w->sizeHint().width(), qPrintable(w->objectName()));
    }
    // The focus chain holds both radio buttons one after the other, although Tab passes over the
    // unchecked one.
    QCOMPARE(control<QRadioButton>(form, "QRB_Hex")->nextInFocusChain(),
             control<QRadioButton>(form, "QRB_Header"));
  }

  // The keyboard alone: focus on the checked kind, Tab round the design's order, the arrows
  // within the radio pair, Space and Enter on the focused button.
  void keyboardWalksTheDesignsOrder() {
    ScriptedForm form;
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(form.focusWidget(), control<QRadioButton>(form, "QRB_Hex"));
    QStringList walked;
    // Seven steps go round the six stops and onto the first again, which proves that the order
    // closes. QRB_Header is absent because Tab enters a radio group at its checked button.
    for (int i = 0; i < 7; ++i) {
      QTest::keyClick(form.focusWidget(), Qt::Key_Tab);
      walked << form.focusWidget()->objectName();
    }
    QCOMPARE(walked, QStringList({"Btn_Open", "RQuelle", "Btn_Save", "LZiel", "ZName", "QRB_Hex",
                                  "Btn_Open"}));
    QStringList back;
    // From Btn_Open, Shift+Tab has to give the same stops in reverse, crossing from the first to
    // the last.
    for (int i = 0; i < 3; ++i) {
      QTest::keyClick(form.focusWidget(), Qt::Key_Backtab);
      back << form.focusWidget()->objectName();
    }
    QCOMPARE(back, QStringList({"QRB_Hex", "ZName", "LZiel"}));

    control<QRadioButton>(form, "QRB_Hex")->setFocus();
    // An arrow key moves the focus and checks the button it lands on, unlike Tab, so source and
    // target change without a click.
    QTest::keyClick(control<QRadioButton>(form, "QRB_Hex"), Qt::Key_Down);
    QCOMPARE(form.focusWidget(), control<QRadioButton>(form, "QRB_Header"));
    QVERIFY(control<QRadioButton>(form, "QRB_Header")->isChecked());
    QVERIFY(control<QRadioButton>(form, "ZRB_Hex")->isChecked());  // the click handler ran
    QVERIFY(!control<QLineEdit>(form, "ZName")->isEnabled());
    // The way back is checked too: the name field must be enabled again once Hex is the source.
    QTest::keyClick(control<QRadioButton>(form, "QRB_Header"), Qt::Key_Up);
    QVERIFY(control<QRadioButton>(form, "QRB_Hex")->isChecked());
    QVERIFY(control<QLineEdit>(form, "ZName")->isEnabled());

    // Enter and Space press the focused push button; the focus comes back after its dialog.
    for (int key : {Qt::Key_Return, Qt::Key_Space}) {
      // An empty path stands for a cancelled dialog, so the press opens it but converts nothing.
      // The answer is set anew for each key.
      form.answers = {QString()};
      control<QPushButton>(form, "Btn_Open")->setFocus();
      // Showings add up over the loop, so each key is measured against the count before it.
      const qsizetype before = form.showings.size();
      QTest::keyClick(control<QPushButton>(form, "Btn_Open"), static_cast<Qt::Key>(key));
      QCOMPARE(form.showings.size(), before + 1);
      QCOMPARE(form.focusWidget(), control<QPushButton>(form, "Btn_Open"));
    }
  }

  void sourceKindSwitchesTheTargetAndTheNameField() {
    TForm1 form;
    form.show();
    // A text other than the default shows whether switching the kind resets the field.
    control<QLineEdit>(form, "ZName")->setText("Logo");
    click(control<QRadioButton>(form, "QRB_Header"));
    QVERIFY(control<QRadioButton>(form, "ZRB_Hex")->isChecked());
    QVERIFY(!control<QLineEdit>(form, "ZName")->isEnabled());
    // Disabling the field must not clear it: a C source has no use for the name, but the user may
    // switch back.
    QCOMPARE(control<QLineEdit>(form, "ZName")->text(), "Logo");
    click(control<QRadioButton>(form, "QRB_Hex"));
    QVERIFY(control<QRadioButton>(form, "ZRB_Header")->isChecked());
    QVERIFY(control<QLineEdit>(form, "ZName")->isEnabled());
    QCOMPARE(control<QLineEdit>(form, "ZName")->text(), "Logo");
  }

  void openConvertsABinaryFileAndSaveWritesTheCText() {
    ScriptedForm form;
    form.show();
    // The answers are used in order: the first path for Open, the second for Save.
    form.answers = {twentyByteWav(), file("sound.c")};
    click(control<QPushButton>(form, "Btn_Open"));
    QCOMPARE(form.showings.size(), 1);
    QCOMPARE(form.showings[0].dialog, "OpenDlg");
    QCOMPARE(form.showings[0].filters, binaryFilters());
    QCOMPARE(form.showings[0].filters.size(), 5);
    QCOMPARE(form.showings[0].filters[0], "BMP-File (*.bmp)");
    QCOMPARE(form.showings[0].selectedFilter, "BMP-File (*.bmp)");
    QCOMPARE(form.showings[0].defaultSuffix, "bmp");

    const QStringList preview = previewLines(form);
    // The preview has one line per byte, up to 100 of them, as the number and the value in hex:
    // byte 19 is 19 * 13 = 247, hence "19=F7h".
    QCOMPARE(preview.size(), 20);
    QCOMPARE(preview[0], "0=00h");
    QCOMPARE(preview[19], "19=F7h");
    const QStringList listing = listingLines(form);
    QCOMPARE(listing.size(), 32);
    QCOMPARE(listing[16], "// Source-File : sound.wav");
    // A row holds 16 bytes, so this second one has the remaining four, bytes 16 to 19: 208, 221,
    // 234 and 247.
    QCOMPARE(listing[20], "0xD0,0xDD,0xEA,0xF7,");
    QVERIFY(control<brontel::qt::ListingView>(form, "LZiel")->isVisible());
    QCOMPARE(control<QProgressBar>(form, "PB1")->maximum(), 2);
    // The bar ends on its maximum, so a finished pass does not stop short of full.
    QCOMPARE(control<QProgressBar>(form, "PB1")->value(), 2);

    click(control<QPushButton>(form, "Btn_Save"));
    QCOMPARE(form.showings[1].dialog, "SaveDlg");
    QCOMPARE(form.showings[1].filters, QStringList{"C-File (*.c)"});
    QCOMPARE(form.showings[1].defaultSuffix, "c");
    // Compares the whole file byte by byte with the expected text, so line ends count as well.
    QCOMPARE(readAll(file("sound.c")), QByteArray::fromStdString(brontel::testing::soundWavText()));
  }

  void cSourcePassThenSwitchingKindsSavesTheHeldBytesNotTheListing() {
    ScriptedForm form;
    form.show();
    // The name and the type in front hold no "0x" and are passed over. The third value has a
    // capital X and a small f, and both spellings have to be read.
    writeAll(file("in.c"), "const uint8_t a[] = {0x41,0x42, 0X4f};");
    form.answers = {file("in.c")};
    click(control<QRadioButton>(form, "QRB_Header"));
    click(control<QPushButton>(form, "Btn_Open"));
    QCOMPARE(form.showings.last().filters, QStringList{"C-File (*.c)"});
    QCOMPARE(form.showings.last().defaultSuffix, "c");
    // The values come out in one spelling: small x, capital digits and a comma after each, also
    // after the last.
    QCOMPARE(listingLines(form), QStringList{"0x41,0x42,0x4F,"});
    // A C source pass keeps the three bytes 41h, 42h and 4Fh in the form besides listing them; a
    // later Save to a binary file takes them from there.
    QCOMPARE(form.heldBytes().count(), 3u);

    form.answers = {twentyByteWav()};
    click(control<QRadioButton>(form, "QRB_Hex"));
    click(control<QPushButton>(form, "Btn_Open"));
    // The listing now shows the other file, which sets up the case: what is on screen and what is
    // held no longer belong together.
    QCOMPARE(listingLines(form).size(), 32);
    QCOMPARE(form.heldBytes().count(), 3u);  // a binary pass leaves them alone

    form.answers = {file("out.bin")};
    click(control<QRadioButton>(form, "QRB_Header"));
    click(control<QPushButton>(form, "Btn_Save"));
    QCOMPARE(form.showings.last().filters, binaryFilters());
    QCOMPARE(form.showings.last().defaultSuffix, "bmp");
    // 41h, 42h and 4Fh are the letters A, B and O, so the held bytes of the first pass were
    // written and not those of the listing.
    QCOMPARE(readAll(file("out.bin")), QByteArray("ABO"));
    // Saving uses the held bytes up, so the same Save cannot be repeated without a new conversion.
    QVERIFY(!form.heldBytes().present());

    form.answers = {file("again.bin")};
    // Set up before the click, which does not return while the message box is open.
    const auto message = catchMessageBox();
    click(control<QPushButton>(form, "Btn_Save"));
    QCOMPARE(*message, QString::fromUtf8(brontel::FileError::nothingToSave().what()));
    // The refusal must come before the target is created, or an empty file would stay behind.
    QVERIFY(!QFile::exists(file("again.bin")));
  }

  void saveBeforeAnyConversionWritesAnEmptyCFile() {
    ScriptedForm form;
    form.answers = {file("empty.c")};
    click(control<QPushButton>(form, "Btn_Save"));
    // An empty result proves that the file exists, because readAll gives "<missing>" for one that
    // does not.
    QCOMPARE(readAll(file("empty.c")), QByteArray());
  }

  void cancelledDialogsChangeNothing() {
    ScriptedForm form;
    form.show();
    // A first conversion fills listing and preview, so there is something that a cancelled dialog
    // could spoil.
    form.answers = {twentyByteWav()};
    click(control<QPushButton>(form, "Btn_Open"));
    const QStringList listing = listingLines(form);
    const QString preview = control<QTextEdit>(form, "RQuelle")->toPlainText();
    // An empty path is how the script cancels a dialog.
    form.answers = {QString()};
    click(control<QPushButton>(form, "Btn_Open"));
    form.answers = {QString()};
    click(control<QPushButton>(form, "Btn_Save"));
    QCOMPARE(listingLines(form), listing);
    QCOMPARE(control<QTextEdit>(form, "RQuelle")->toPlainText(), preview);
    // The source is still the sole file in the directory, so the cancelled Save created nothing.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{"sound.wav"});
  }

  void dialogsRememberTheLastFileAndFilterPosition() {
    ScriptedForm form;
    form.answers = {twentyByteWav(), twentyByteWav()};
    // Picks the third filter while the first dialog is open, as a user would. It is taken out
    // again before the second showing, which must then start with that filter by itself.
    form.duringShowing = [](QFileDialog& dialog) { dialog.selectNameFilter("WAV-File (*.wav)"); };
    click(control<QPushButton>(form, "Btn_Open"));
    form.duringShowing = nullptr;
    click(control<QPushButton>(form, "Btn_Open"));
    QCOMPARE(form.showings[1].selectedFilter, "WAV-File (*.wav)");
    QCOMPARE(form.showings[1].selectedFiles, QStringList{file("sound.wav")});
  }

  void realSaveDialogAddsTheDefaultExtension() {
    TForm1 form;  // the real dialog, answered by typing a name without extension
    // Qt's own dialog is made of widgets that the test can find and type into; a native one would
    // not have them.
    saveDialog(form)->setOption(QFileDialog::DontUseNativeDialog);
    saveDialog(form)->setDirectory(dir_->path());
    brontel::testing::whenModal([](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      QVERIFY(dialog);
      // "fileNameEdit" is the object name that Qt's file dialog gives its name field.
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      QVERIFY(name);
      name->setText("typed");
      QTest::keyClick(name, Qt::Key_Return);
    });
    click(control<QPushButton>(form, "Btn_Save"));
    // The user typed "typed", so the ".c" can come only from the default suffix.
    QVERIFY(QFile::exists(file("typed.c")));
  }

  void typedPathInTheOpenDialogLeavesNoCompletionListBehind() {
    // Two values, so that the count of held bytes later tells this pass from the second one.
    writeAll(file("in.c"), "0x41,0x42,");
    TForm1 form;  // the real dialog, answered by typing the whole path
    form.show();
    openDialog(form)->setOption(QFileDialog::DontUseNativeDialog);
    openDialog(form)->setDirectory(dir_->path());
    click(control<QRadioButton>(form, "QRB_Header"));
    brontel::testing::whenModal([this](QWidget* modal) {
      auto* name = modal->findChild<QLineEdit*>("fileNameEdit");
      QVERIFY(name);
      const QString path = file("in.c");
      // The path is set up to its last character and the "c" is then typed as a key, because
      // setText alone does not open the completion list.
      name->setText(path.chopped(1));
      QTest::keyClick(name, 'c');
      QTest::qWait(300);  // the completion list opens as the user types
      // Without an open list the test would prove nothing about its removal.
      QVERIFY(QApplication::activePopupWidget());
      QTest::keyClick(name, Qt::Key_Return);
    });
    click(control<QPushButton>(form, "Btn_Open"));
    // Two held bytes show that Return accepted the typed path and not an entry of the completion
    // list.
    QCOMPARE(form.heldBytes().count(), 2u);
    for (QWidget* widget : QApplication::topLevelWidgets())
      QVERIFY2(!widget->isVisible() || widget == &form,
               qPrintable(widget->metaObject()->className()));
    // An active popup receives mouse presses meant for other windows, so a list left open would
    // take the next click.
    QVERIFY(QApplication::activePopupWidget() == nullptr);
    writeAll(file("in.c"), "0x43,");  // the next press reaches the window
    openDialog(form)->selectFile(file("in.c"));
    brontel::testing::whenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->accept(); });
    click(control<QPushButton>(form, "Btn_Open"));
    // One byte in place of two shows that this second click on Open did its work.
    QCOMPARE(form.heldBytes().count(), 1u);
  }

  void unopenableSourceShowsTheOpenMessageAndChangesNothing() {
    ScriptedForm form;
    form.show();
    // The first Open succeeds and gives the window a content; the second names a file that was not
    // written.
    form.answers = {twentyByteWav(), file("missing.bmp")};
    click(control<QPushButton>(form, "Btn_Open"));
    const QStringList listing = listingLines(form);
    const auto message = catchMessageBox();
    click(control<QPushButton>(form, "Btn_Open"));
    // The message joins the path with the system's own reason.
    QCOMPARE(*message, "Datei " + file("missing.bmp") +
                           " kann nicht geöffnet werden. No such file or directory");
    QCOMPARE(listingLines(form), listing);
    QCOMPARE(previewLines(form).size(), 20);
    // The window must accept input again after the failure and not stay disabled.
    QVERIFY(form.isEnabled());
  }

  void uncreatableTargetShowsTheCreateMessage() {
    ScriptedForm form;
    // The folders in between do not exist, and saving does not create them, so opening the target
    // fails.
    const QString target = file("no/such/folder/out.c");
    form.answers = {target};
    const auto message = catchMessageBox();
    click(control<QPushButton>(form, "Btn_Save"));
    QCOMPARE(*message,
             "Datei \"" + target + "\" kann nicht erstellt werden. No such file or directory");
  }

  void droppingOneFileConvertsItAndOtherDropsAreRefused() {
    TForm1 form;
    form.show();
    // Plays a drop as Qt would deliver it: the form is asked on entering, and the drop follows
    // only when it accepted. Returns whether it did.
    auto drop = [&form](const QList<QUrl>& urls) {
      QMimeData mime;
      mime.setUrls(urls);
      QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
      QApplication::sendEvent(&form, &enter);
      if (!enter.isAccepted()) return false;
      QDropEvent dropEvent(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
      QApplication::sendEvent(&form, &dropEvent);
      return true;
    };
    const QString wav = twentyByteWav();
    // Two files are refused even though either would do alone, and so is a folder.
    QVERIFY(!drop({QUrl::fromLocalFile(wav), QUrl::fromLocalFile(wav)}));
    QVERIFY(!drop({QUrl::fromLocalFile(dir_->path())}));
    // A refused drop must leave no trace, checked before the accepted one fills the listing.
    QVERIFY(listingLines(form).isEmpty());
    QVERIFY(drop({QUrl::fromLocalFile(wav)}));
    QCOMPARE(listingLines(form).size(), 32);
  }

  void invalidArrayNameShowsTheBoxAndConvertsNothing_data() {
    QTest::addColumn<QString>("name");
    // In order: empty, a digit first, a space, C code after the name, a C keyword, a line break,
    // and a letter beyond ASCII. Each would break the array's declaration or is refused as a name.
    for (const char* name : {"", "1x", "a b", "x;system()", "int", "a\nb", "\u00e4"})
      QTest::newRow(name) << QString::fromUtf8(name);
  }

  void invalidArrayNameShowsTheBoxAndConvertsNothing() {
    QFETCH(QString, name);
    ScriptedForm form;
    form.show();
    // The name is set before Open, because it is checked when the conversion starts.
    control<QLineEdit>(form, "ZName")->setText(name);
    form.answers = {twentyByteWav()};
    const auto message = catchMessageBox();
    click(control<QPushButton>(form, "Btn_Open"));
    // The expected text is built from the same name, so the box has to quote what the user
    // entered.
    QCOMPARE(*message,
             QString::fromStdString(brontel::Messages::invalidArrayName(name.toStdString())));
    // Preview and listing are both still empty, so the name is refused before the file's content
    // is shown.
    QVERIFY(listingLines(form).isEmpty());
    QVERIFY(previewLines(form).isEmpty());
    // The C source kind does not use the name.
    writeAll(file("in.c"), "0x41");
    form.answers = {file("in.c")};
    click(control<QRadioButton>(form, "QRB_Header"));
    click(control<QPushButton>(form, "Btn_Open"));
    // The invalid name is still in the field, yet the pass succeeds, which shows that the check
    // belongs to the binary kind alone.
    QCOMPARE(listingLines(form), QStringList{"0x41,"});
  }

  void fileFromTheCommandLineConvertsAsIfDropped() {
    ScriptedForm form;
    form.show();
    // "brontel FILE": the first argument, as the system passed it; the others are ignored.
    form.convertAtStart({twentyByteWav().toStdString(), "extra"});
    QCOMPARE(listingLines(form).size(), 32);
    // The path came from the arguments, so no dialog was opened for it.
    QVERIFY(form.showings.isEmpty());
    // A start without arguments does nothing: the listing of the earlier pass is still there.
    form.convertAtStart({});
    QCOMPARE(listingLines(form).size(), 32);
    const auto message = catchMessageBox();
    // A failing start argument is told in the same box as a failing Open.
    form.convertAtStart(argumentsFor(file("unreadable.bmp")));
    QCOMPARE(*message, "Datei " + file("unreadable.bmp") +
                           " kann nicht geöffnet werden. No such file or directory");
  }

  void namedPipeIsRefusedAtOnce() {
    const QString fifo = file("pipe.bmp");
    // The pipe gets a .bmp name, so it is its type and not its extension that has to be noticed.
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ScriptedForm form;
    form.show();
    form.answers = {fifo};
    const auto message = catchMessageBox();
    click(control<QPushButton>(
        form, "Btn_Open"));  // would wait for a writer forever if it opened the pipe blocking
    QCOMPARE(*message, "Datei " + fifo + " kann nicht geöffnet werden. Not a regular file");
  }

  void progressBarFollowsThePacerForALargeSource() {
    ScriptedForm form;
    form.show();
    // 5000 bytes give the bar more steps than the 20 byte sample does: its maximum is 7 here and 2
    // there.
    writeAll(file("big.bin"), QByteArray(5000, 'z'));
    form.answers = {file("big.bin")};
    click(control<QPushButton>(form, "Btn_Open"));
    QCOMPARE(control<QProgressBar>(form, "PB1")->maximum(), 7);
    QCOMPARE(control<QProgressBar>(form, "PB1")->value(), 7);
    // The pacer may skip drawing positions in between, but its last one has to reach the widget,
    // so both end on 7.
    QCOMPARE(form.progressBar().position(), 7);
  }
};

// The class with Q_OBJECT is declared in this source and not in a header, so its generated moc
// code is included after it.
QTEST_MAIN(TForm1Test)
#include "TForm1Test.moc"
