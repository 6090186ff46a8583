/*
 * Builds the main window and runs its work: a file chosen or dropped goes to convert, which picks
 * one of two sweeps by the checked source button and gives the pass the preview, the listing and
 * the progress bar to fill. Save then writes either the listing or the bytes held in HexStream, as
 * the target button says. The source buttons set the target buttons, so the two pairs must stay in
 * step. Open, Save and drops run inside guarded, which turns their exceptions into an error box.
 */
#include "TForm1.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>
#include <exception>
#include <new>
#include <stdexcept>

#include "ByteLiteralScanner.h"
#include "CArrayWriter.h"
#include "CSyntax.h"
#include "Contact.h"
#include "ConversionPass.h"
#include "ListingModel.h"
#include "Messages.h"
#include "PreviewSink.h"
#include "ProgressBarSink.h"
#include "SaveResults.h"
#include "TOKBottomDlg.h"
#include "WindowFonts.h"

namespace brontel {

namespace {

// Hands a path on as UTF-8, whatever encoding the system's locale uses.
std::string localPath(const QString& path) { return path.toUtf8().toStdString(); }

// Shows the wait cursor while a pass or a save blocks the window.
class WaitCursor {
 public:
  // Qt keeps override cursors on a stack, so each set needs exactly one restore; the destructor
  // gives it even when an exception leaves the scope.
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  // A copy would restore the cursor a second time for a single set.
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

QString TForm1::caption() {
  return "Brontel 1.3 | QK | 09.2013 | " +
         QString::fromUtf8(kWebAddress.data(), static_cast<qsizetype>(kWebAddress.size()));
}

// The order counts: chooseFile carries the user's last choice over by its position in this list.
QStringList TForm1::binaryFilters() {
#ifdef _WIN32
  const QString any = "ANY-File (*.*)";
#else
  const QString any = "ANY-File (*)";  // "*.*" would hide names without a dot here
#endif
  return {"BMP-File (*.bmp)", "JPG-File (*.jpg)", "WAV-File (*.wav)", "MP3-File (*.mp3)", any};
}

QStringList TForm1::cFilters() { return {"C-File (*.c)"}; }

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  setObjectName("Form1");
  setWindowTitle(caption());
  setWindowIcon(QIcon(":/artwork/brontel-32.png"));
  setFont(WindowFonts::form());
  // Without this Qt sends the window no drag or drop events.
  setAcceptDrops(true);
  buildControls();
  resize(580, 349);
  move(417, 304);
  FormCreate();
}

// Defined here, where the classes behind the unique_ptr members are complete; the header only
// declares them.
TForm1::~TForm1() = default;

// Runs once, from the constructor. Positions are pixels relative to the parent, so those inside a
// group box count from its corner. The widgets belong to their Qt parents, which delete them with
// the window.
void TForm1::buildControls() {
  auto place = [](QWidget* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(name);
    widget->setGeometry(left, top, width, height);
  };

  GroupBox1 = new QGroupBox("Source-File", this);
  place(GroupBox1, "GroupBox1", 16, 16, 249, 329);
  QRB_Hex = new QRadioButton("Hex-File (*.bmp | *.jpg | *.wav | *.mp3)", GroupBox1);
  place(QRB_Hex, "QRB_Hex", 16, 48, 209, 17);
  // Pairs with ZRB_Header, checked below. setChecked emits no clicked signal, so the handlers that
  // keep the pairs in step do not run here and both must be set by hand.
  QRB_Hex->setChecked(true);
  QRB_Header = new QRadioButton("C-File (Ascii)", GroupBox1);
  place(QRB_Header, "QRB_Header", 16, 72, 113, 17);
  Btn_Open = new QPushButton("Open and\nConvert", GroupBox1);
  place(Btn_Open, "Btn_Open", 16, 288, 89, 33);
  RQuelle = new QTextEdit(GroupBox1);
  place(RQuelle, "RQuelle", 16, 120, 217, 161);
  RQuelle->setFont(WindowFonts::preview());
  RQuelle->setAcceptRichText(false);
  RQuelle->setLineWrapMode(QTextEdit::NoWrap);
  RQuelle->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RQuelle->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab moves on to the next control instead of typing a tab into the box.
  RQuelle->setTabChangesFocus(true);
  PB1 = new QProgressBar(GroupBox1);
  place(PB1, "PB1", 128, 296, 102, 17);
  PB1->setMinimum(0);
  PB1->setValue(0);
  PB1->setTextVisible(false);
  Label1 = new QLabel("Preview (100 Bytes)", GroupBox1);
  place(Label1, "Label1", 16, 104, 94, 13);

  GroupBox2 = new QGroupBox("Target-File", this);
  place(GroupBox2, "GroupBox2", 272, 16, 305, 329);
  ZRB_Hex = new QRadioButton("Hex-File (*.bmp | *.jpg | *.wav | *.mp3)", GroupBox2);
  place(ZRB_Hex, "ZRB_Hex", 16, 48, 201, 17);
  // The target buttons are only shown, not clicked: the source handlers set them. Radio buttons
  // with the same parent exclude each other, so each group box holds a pair of its own.
  ZRB_Hex->setEnabled(false);
  ZRB_Header = new QRadioButton("C-File (Ascii)", GroupBox2);
  place(ZRB_Header, "ZRB_Header", 16, 72, 113, 17);
  ZRB_Header->setChecked(true);
  ZRB_Header->setEnabled(false);
  Btn_Save = new QPushButton("Save", GroupBox2);
  place(Btn_Save, "Btn_Save", 16, 288, 75, 33);
  LZiel = new QListView(GroupBox2);
  place(LZiel, "LZiel", 16, 120, 273, 161);
  LZiel->setUniformItemSizes(true);
  LZiel->setEditTriggers(QAbstractItemView::NoEditTriggers);
  listing_ = std::make_unique<ListingModel>();
  listing_->setView(LZiel);
  listing_->setRowSize({LZiel->fontMetrics().horizontalAdvance(QString(80, '0')) + 8, 13});
  // The view does not take ownership of its model; listing_ keeps it alive.
  LZiel->setModel(listing_.get());
  ZName = new QLineEdit("File1", GroupBox2);
  place(ZName, "ZName", 112, 96, 177, 21);
  Label2 = new QLabel("Name", GroupBox2);
  place(Label2, "Label2", 72, 104, 28, 13);
  BtnHelp = new QToolButton(GroupBox2);
  place(BtnHelp, "BtnHelp", 216, 10, 81, 33);
  BtnHelp->setAutoRaise(true);
  BtnHelp->setIcon(QIcon(":/artwork/help-button.png"));
  BtnHelp->setIconSize({61, 22});
  BtnHelp->setToolTip("Help");
  // A click on help leaves the keyboard focus where it was.
  BtnHelp->setFocusPolicy(Qt::NoFocus);
  for (QLabel* label : {Label1, Label2}) label->setFocusPolicy(Qt::NoFocus);
  // Captions grow to their text where this font is wider than the designed one.
  for (QWidget* widget :
       std::initializer_list<QWidget*>{QRB_Hex, QRB_Header, ZRB_Hex, ZRB_Header, Label1, Label2}) {
    // Widths only grow: a label 94 wide whose text needs 110 becomes 110, while one that needs 80
    // stays at 94.
    widget->resize(std::max(widget->width(), widget->sizeHint().width()), widget->height());
  }

  // Each call puts its second widget right after its first, so the chain is built from the front.
  // BtnHelp is left out, as it takes no focus.
  setTabOrder(GroupBox1, QRB_Hex);
  setTabOrder(QRB_Hex, QRB_Header);
  setTabOrder(QRB_Header, Btn_Open);
  setTabOrder(Btn_Open, RQuelle);
  setTabOrder(RQuelle, ZRB_Hex);
  setTabOrder(ZRB_Hex, ZRB_Header);
  setTabOrder(ZRB_Header, Btn_Save);
  setTabOrder(Btn_Save, LZiel);
  setTabOrder(LZiel, ZName);

  // The sinks hold references to the widgets, which therefore have to exist by now.
  preview_ = std::make_unique<PreviewSink>(*RQuelle);
  progress_ = std::make_unique<ProgressBarSink>(*PB1);

  // Both dialogs are made once and reused, which lets chooseFile carry the last filter and file
  // over to the next showing.
  OpenDlg = new QFileDialog(this);
  OpenDlg->setObjectName("OpenDlg");
  OpenDlg->setAcceptMode(QFileDialog::AcceptOpen);
  OpenDlg->setFileMode(QFileDialog::ExistingFile);
  SaveDlg = new QFileDialog(this);
  SaveDlg->setObjectName("SaveDlg");
  SaveDlg->setAcceptMode(QFileDialog::AcceptSave);
  SaveDlg->setFileMode(QFileDialog::AnyFile);

  connect(QRB_Hex, &QRadioButton::clicked, this, &TForm1::QRB_HexClick);
  connect(QRB_Header, &QRadioButton::clicked, this, &TForm1::QRB_HeaderClick);
  connect(Btn_Open, &QPushButton::clicked, this, &TForm1::Btn_OpenClick);
  connect(Btn_Save, &QPushButton::clicked, this, &TForm1::Btn_SaveClick);
  connect(BtnHelp, &QToolButton::clicked, this, &TForm1::BtnHelpClick);
}

void TForm1::FormCreate() { HexStream.release(); }

// Checking ZRB_Header unchecks ZRB_Hex, and Btn_SaveClick reads that pair to decide what to write.
// The name is enabled because convert needs it for the array.
void TForm1::QRB_HexClick() {
  ZRB_Header->setChecked(true);
  ZName->setEnabled(true);
}

// The reverse pairing. The name is locked, since convert neither checks it nor passes it on for a
// C source.
void TForm1::QRB_HeaderClick() {
  ZRB_Hex->setChecked(true);
  ZName->setEnabled(false);
}

// The checked source button picks the filters and the default extension. A cancelled dialog gives
// an empty path, and then nothing is converted.
void TForm1::Btn_OpenClick() {
  guarded([this] {
    const QString path = QRB_Hex->isChecked() ? chooseFile(*OpenDlg, "bmp", binaryFilters())
                                              : chooseFile(*OpenDlg, "c", cFilters());
    if (!path.isEmpty()) convert(path);
  });
}

void TForm1::Btn_SaveClick() {
  guarded([this] {
    if (ZRB_Header->isChecked()) {
      const QString path = chooseFile(*SaveDlg, "c", cFilters());
      if (path.isEmpty()) return;
      // Starts only after the dialog has closed, so the user does not choose a file under a wait
      // cursor.
      WaitCursor wait;
      SaveListing(listing_->store(), localPath(path));
    } else if (ZRB_Hex->isChecked()) {
      const QString path = chooseFile(*SaveDlg, "bmp", binaryFilters());
      if (path.isEmpty()) return;
      WaitCursor wait;
      SaveHeldBytes(HexStream, localPath(path));
    }
  });
}

// The dialog is null until setHelpDialog is called, and a click then does nothing. exec returns
// once the dialog is closed.
void TForm1::BtnHelpClick() {
  if (OKBottomDlg) OKBottomDlg->exec();
}

// Throws on failure, so a caller that wants the error box wraps it in guarded. The name is checked
// before the pass starts, and only for a binary source.
void TForm1::convert(const QString& path) {
  const bool toC = QRB_Hex->isChecked();
  const std::string name = ZName->text().toUtf8().toStdString();
  if (toC && !CSyntax::isArrayName(name))
    throw std::invalid_argument(Messages::invalidArrayName(name));
  WaitCursor wait;
  CArrayWriter writer;
  ByteLiteralScanner scanner(HexStream);
  // Both sweeps exist, but one runs. The cast gives the two branches the common type Sweep&;
  // without it they would be unrelated types and the choice would not compile.
  Sweep& sweep = toC ? static_cast<Sweep&>(writer) : scanner;
  ConversionPass(localPath(path), sweep, toC ? name : std::string(),
                 {*preview_, *listing_, *progress_});
}

// Reads the old filter position first, because setNameFilters replaces the list it is looked up
// in.
QString TForm1::chooseFile(QFileDialog& dialog, const QString& defaultSuffix,
                           const QStringList& filters) {
  // The filter position chosen last time stays, as long as the new list has it.
  const qsizetype lastFilter = dialog.nameFilters().indexOf(dialog.selectedNameFilter());
  dialog.setDefaultSuffix(defaultSuffix);
  dialog.setNameFilters(filters);
  // With five binary filters, position 3 (MP3) is kept when the same list returns, but the C list
  // has one entry, so 3 < 1 fails and its own first filter stands.
  if (lastFilter > 0 && lastFilter < filters.size()) dialog.selectNameFilter(filters[lastFilter]);
  const QString path = runFileDialog(dialog);
  // Starts the next showing of this dialog at the file just chosen.
  if (!path.isEmpty()) dialog.selectFile(path);
  return path;
}

// Virtual, so a subclass can supply a path without showing a dialog.
QString TForm1::runFileDialog(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

// Qt does not support exceptions passing through its event loop, so they end here. bad_alloc
// derives from std::exception and has to be caught first to get its own message. The work's locals
// are gone before a box appears, so a WaitCursor has already restored the normal cursor.
void TForm1::guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::bad_alloc&) {
    QMessageBox::critical(this, QApplication::applicationName(),
                          QString::fromStdString(Messages::outOfMemory()));
  } catch (const std::exception& error) {
    QMessageBox::critical(this, QApplication::applicationName(), QString::fromUtf8(error.what()));
  }
}

namespace {
// The one local file, not a folder, that a drop carries; empty otherwise.
QString droppedFile(const QMimeData* mime) {
  if (!mime || !mime->hasUrls() || mime->urls().size() != 1) return {};
  const QUrl url = mime->urls().constFirst();
  // A path that does not exist is no folder either, so it passes here and is left to convert.
  if (!url.isLocalFile() || QFileInfo(url.toLocalFile()).isDir()) return {};
  return url.toLocalFile();
}
}  // namespace

// Qt delivers a drop only where the drag was accepted, so ignoring one here is what refuses it.
void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (!droppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QString path = droppedFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  convertDropped(path);
}

// Capturing by reference works because guarded runs the work before it returns.
void TForm1::convertDropped(const QString& path) {
  guarded([&] { convert(path); });
}

}  // namespace brontel
