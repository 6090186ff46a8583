#include "TForm1.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>

#include "ListingView.h"
#include "PreviewEdit.h"
#include "ProgressBar.h"
#include "TOKBottomDlg.h"
#include "WindowFonts.h"

namespace brontel::qt {

namespace {

std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }
QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

QStringList labels(const std::vector<FileFilter>& filters) {
  QStringList list;
  for (const FileFilter& filter : filters) list << fromUtf8(filter.label);
  return list;
}

}  // namespace

QString TForm1::caption() { return fromUtf8(FormLogic::caption()); }

QStringList TForm1::binaryFilters() { return labels(FormLogic::binaryFilters()); }

QStringList TForm1::cFilters() { return labels(FormLogic::cFilters()); }

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  setObjectName("Form1");
  setWindowTitle(caption());
  setWindowIcon(QIcon(":/artwork/brontel-32.png"));
  setFont(WindowFonts::form());
  setAcceptDrops(true);
  buildControls();
  resize(580, 349);
  move(417, 304);
  FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::buildControls() {
  auto place = [](QWidget* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(name);
    widget->setGeometry(left, top, width, height);
  };

  GroupBox1 = new QGroupBox("Source-File", this);
  place(GroupBox1, "GroupBox1", 16, 16, 249, 329);
  QRB_Hex = new QRadioButton(fromUtf8(FormLogic::binaryKindCaption()), GroupBox1);
  place(QRB_Hex, "QRB_Hex", 16, 48, 209, 17);
  QRB_Hex->setChecked(true);
  QRB_Header = new QRadioButton(fromUtf8(FormLogic::cKindCaption()), GroupBox1);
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
  ZRB_Hex = new QRadioButton(fromUtf8(FormLogic::binaryKindCaption()), GroupBox2);
  place(ZRB_Hex, "ZRB_Hex", 16, 48, 201, 17);
  ZRB_Hex->setEnabled(false);
  ZRB_Header = new QRadioButton(fromUtf8(FormLogic::cKindCaption()), GroupBox2);
  place(ZRB_Header, "ZRB_Header", 16, 72, 113, 17);
  ZRB_Header->setChecked(true);
  ZRB_Header->setEnabled(false);
  Btn_Save = new QPushButton("Save", GroupBox2);
  place(Btn_Save, "Btn_Save", 16, 288, 75, 33);
  LZiel = new ListingView(logic_.listing(), GroupBox2);
  place(LZiel, "LZiel", 16, 120, 273, 161);
  ZName = new QLineEdit(fromUtf8(FormLogic::initialName()), GroupBox2);
  place(ZName, "ZName", 112, 96, 177, 21);
  Label2 = new QLabel("Name", GroupBox2);
  place(Label2, "Label2", 72, 104, 28, 13);
  BtnHelp = new QToolButton(GroupBox2);
  place(BtnHelp, "BtnHelp", 216, 10, 81, 33);
  BtnHelp->setAutoRaise(true);
  BtnHelp->setIcon(QIcon(":/artwork/help-button.png"));
  BtnHelp->setIconSize({61, 22});
  BtnHelp->setToolTip("Help");
  BtnHelp->setFocusPolicy(Qt::NoFocus);
  for (QLabel* label : {Label1, Label2}) label->setFocusPolicy(Qt::NoFocus);
  // Captions grow to their text where this font is wider than the designed one.
  for (QWidget* widget :
       std::initializer_list<QWidget*>{QRB_Hex, QRB_Header, ZRB_Hex, ZRB_Header, Label1, Label2}) {
    widget->resize(std::max(widget->width(), widget->sizeHint().width()), widget->height());
  }

  setTabOrder(GroupBox1, QRB_Hex);
  setTabOrder(QRB_Hex, QRB_Header);
  setTabOrder(QRB_Header, Btn_Open);
  setTabOrder(Btn_Open, RQuelle);
  setTabOrder(RQuelle, ZRB_Hex);
  setTabOrder(ZRB_Hex, ZRB_Header);
  setTabOrder(ZRB_Header, Btn_Save);
  setTabOrder(Btn_Save, LZiel);
  setTabOrder(LZiel, ZName);

  preview_ = std::make_unique<PreviewEdit>(*RQuelle);
  progress_ = std::make_unique<ProgressBar>(*PB1);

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

LineSink& TForm1::preview() { return *preview_; }

ProgressSink& TForm1::progress() { return *progress_; }

void TForm1::setListingVisible(bool visible) { LZiel->setVisible(visible); }

void TForm1::listingWillChange() {}

void TForm1::listingChanged() { LZiel->reload(); }

std::string TForm1::nameText() { return utf8(ZName->text()); }

void TForm1::showSourceKind(bool binarySource) {
  QRB_Hex->setChecked(binarySource);
  QRB_Header->setChecked(!binarySource);
  ZRB_Header->setChecked(binarySource);
  ZRB_Hex->setChecked(!binarySource);
  ZName->setEnabled(binarySource);
}

std::optional<FileDialogAnswer> TForm1::runFileDialog(FileDialogKind kind,
                                                      const FileDialogRequest& request) {
  QFileDialog& dialog = kind == FileDialogKind::Open ? *OpenDlg : *SaveDlg;
  const QStringList filters = labels(request.filters);
  dialog.setDefaultSuffix(fromUtf8(request.defaultExtension));
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(filters.value(request.filterIndex));
  if (!request.fileName.empty()) dialog.selectFile(fromUtf8(request.fileName));
  const QString path = runFileDialog(dialog);
  if (path.isEmpty()) return {};
  return FileDialogAnswer{utf8(path),
                          static_cast<int>(filters.indexOf(dialog.selectedNameFilter()))};
}

void TForm1::showHelp() {
  if (OKBottomDlg) OKBottomDlg->exec();
}

void TForm1::showError(const std::string& message) {
  QMessageBox::critical(this, QApplication::applicationName(), fromUtf8(message));
}

void TForm1::setBusy(bool busy) {
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

QString TForm1::runFileDialog(QFileDialog& dialog) {
  const int result = dialog.exec();
  // Enter on a typed name accepts the dialog but leaves its completion list open, which would
  // stay over the window and swallow the next click.
  for (QCompleter* completer : dialog.findChildren<QCompleter*>()) {
    if (completer->popup()) completer->popup()->hide();
  }
  if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

namespace {
// What a drop carries, for the logic's drop rule.
std::optional<std::string> droppedFile(const QMimeData* mime) {
  if (!mime || !mime->hasUrls()) return {};
  std::vector<FormLogic::DroppedItem> items;
  for (const QUrl& url : mime->urls())
    items.push_back({utf8(url.toLocalFile()), url.isLocalFile()});
  return FormLogic::droppableFile(items);
}
}  // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (droppedFile(event->mimeData())) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const std::optional<std::string> path = droppedFile(event->mimeData());
  if (!path) return;
  event->acceptProposedAction();
  logic_.convertFile(*path);
}

void TForm1::convertDropped(const QString& path) { logic_.convertFile(utf8(path)); }

}  // namespace brontel::qt
