/*
 * Builds the main window from the window description and ties it to the form logic. Clicks, drops,
 * F1 and changes of activation go to logic_, which answers through the FormView methods: they set
 * widgets, read fields and run dialogs. Controls are looked up by object name, which must match
 * the name in the description. buildControls() has to run before FormCreate(), because the
 * FormView methods dereference the listing, preview and progress pointers that it sets.
 */
#include "TForm1.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QScreen>
#include <QShortcut>
#include <QTextEdit>
#include <stdexcept>

#include "AppIcon.h"
#include "ControlBuilder.h"
#include "ListingView.h"
#include "PreviewEdit.h"
#include "ProgressBar.h"
#include "TOKBottomDlg.h"
#include "Utf8Text.h"

namespace brontel::qt {

namespace {

std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }
QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

// Keeps the order, so that a position in this list is also the filter's index in the request and
// in the answer.
QStringList labels(const std::vector<FileFilter>& filters) {
  QStringList list;
  for (const FileFilter& filter : filters) list << fromUtf8(filter.label);
  return list;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  setWindowIcon(AppIcon::icon());
  setAcceptDrops(true);
  buildControls();
  const Rect place = WindowDescription::mainWindow().place;
  // Sized before it is placed, since placeAsDesigned() fits the window by its present frame size.
  resize(place.width, place.height);
  placeAsDesigned();
  FormCreate();
}

// Defined here, where PreviewEdit and ProgressBar are complete types; the header only declares
// them, and unique_ptr needs the whole type to delete them.
TForm1::~TForm1() = default;

void TForm1::buildControls() {
  const WindowDescription& design = WindowDescription::mainWindow();
  const ControlBuilder controls(
      design, *this, [this](const ControlDescription& control, QWidget* parent) {
        // The listing view is made here because it needs the logic's listing, to which it keeps a
        // reference.
        return control.kind == ControlKind::Listing ? new ListingView(logic_.listing(), parent)
                                                    : nullptr;
      });
  listing_ = controls.only<ListingView>(ControlKind::Listing);
  connect(listing_, &ListingView::command, this,
          [this](ListingCommand command) { logic_.listingCommand(command); });
  listing_->setCommandEnabled(
      [this](ListingCommand command) { return logic_.listingCommandEnabled(command); });
  // Both wrappers only refer to their widgets, which belong to the window.
  preview_ = std::make_unique<PreviewEdit>(*controls.only<QTextEdit>(ControlKind::Preview));
  progress_ = std::make_unique<ProgressBar>(*controls.only<QProgressBar>(ControlKind::ProgressBar));

  auto fileDialog = [this](std::string_view name, QFileDialog::AcceptMode mode,
                           QFileDialog::FileMode files) {
    // A child of the window, deleted with it. Each dialog is made once and used again for every
    // request.
    auto* dialog = new QFileDialog(this);
    dialog->setObjectName(fromUtf8(std::string(name)));
    dialog->setAcceptMode(mode);
    dialog->setFileMode(files);
    return dialog;
  };
  openDialog_ = fileDialog(WindowDescription::kOpenDialog, QFileDialog::AcceptOpen,
                           QFileDialog::ExistingFile);
  saveDialog_ =
      fileDialog(WindowDescription::kSaveDialog, QFileDialog::AcceptSave, QFileDialog::AnyFile);

  // F1 asks for help, as everywhere on the desktop; beyond the design, harming nothing.
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, [this] { logic_.helpKeyPressed(); });

  // Every activation goes to the logic, which knows from the description what it does.
  for (const ControlDescription& control : design.controls) {
    if (control.action == ControlAction::None) continue;
    const ControlId id = control.id;
    // clicked comes from a user's activation and not from setChecked(), so the logic can set a
    // button without being called back. The id is captured by value, as the loop variable is gone
    // by then.
    connect(controls.get<QAbstractButton>(control.name), &QAbstractButton::clicked, this,
            [this, id] { logic_.activate(id); });
  }
}

template <typename Widget>
Widget* TForm1::control(ControlId id) const {
  const ControlDescription& described = WindowDescription::mainWindow().control(id);
  // Searches all descendants for both name and type, so a control of another widget type counts as
  // missing too and throws.
  auto* widget = findChild<Widget*>(utf8Text(described.name));
  if (!widget) throw std::out_of_range("no control " + std::string(described.name));
  return widget;
}

void TForm1::placeAsDesigned() {
  const Rect designed = WindowDescription::mainWindow().place;
  // No screen may hold the design's corner, as when a monitor is gone; the primary one serves
  // then, and without any screen the window stays where it is.
  const QScreen* screen = QGuiApplication::screenAt({designed.left, designed.top});
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // The frame's size is passed, not the client area's, so that title bar and borders fit as well.
  // Before the window is shown the two are the same, which is why moveEvent() places it again.
  const Rect placed = FormLogic::placeOnScreen(
      {designed.left, designed.top, frameGeometry().width(), frameGeometry().height()},
      {area.x(), area.y(), area.width(), area.height()});
  move(placed.left, placed.top);
}

LineSink& TForm1::preview() { return *preview_; }

ProgressSink& TForm1::progress() { return *progress_; }

void TForm1::setListingVisible(bool visible) { listing_->setVisible(visible); }

void TForm1::listingChanged() { listing_->reload(); }

std::size_t TForm1::selectedLineCount() { return listing_->selection().range().size(); }

std::vector<LineRange> TForm1::selectedLines() {
  // No selection gives an empty list, not a list with one empty range; otherwise there is exactly
  // one run.
  if (listing_->selection().empty()) return {};
  return {listing_->selection().range()};
}

void TForm1::selectAllLines() { listing_->selectAll(); }

void TForm1::setClipboardText(const std::string& text) {
  QGuiApplication::clipboard()->setText(fromUtf8(text));
}

void TForm1::setChecked(ControlId id, bool checked) {
  control<QAbstractButton>(id)->setChecked(checked);
}

void TForm1::setEnabled(ControlId id, bool enabled) { control(id)->setEnabled(enabled); }

std::string TForm1::text(ControlId id) { return utf8(control<QLineEdit>(id)->text()); }

std::optional<FileDialogAnswer> TForm1::runFileDialog(FileDialogKind kind,
                                                      const FileDialogRequest& request) {
  QFileDialog& dialog = kind == FileDialogKind::Open ? *openDialog_ : *saveDialog_;
  const QStringList filters = labels(request.filters);
  dialog.setDefaultSuffix(fromUtf8(request.defaultExtension));
  // The filters must be set before one of them can be selected. An index out of range yields an
  // empty name here instead of an assertion.
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(filters.value(request.filterIndex));
  // Without a name, the reused dialog keeps whatever it has selected.
  if (!request.fileName.empty()) dialog.selectFile(fromUtf8(request.fileName));
  const QString path = runFileDialog(dialog);
  if (path.isEmpty()) return {};
  // Read after the dialog has closed, as the user may have changed the filter. The index is -1 if
  // the selected filter is not in the list.
  return FileDialogAnswer{utf8(path),
                          static_cast<int>(filters.indexOf(dialog.selectedNameFilter()))};
}

void TForm1::showHelp() {
  // Does nothing until setHelpDialog() has been called.
  if (helpDialog_) helpDialog_->exec();
}

void TForm1::showError(const std::string& message) {
  QMessageBox::critical(this, fromUtf8(WindowDescription::errorBoxTitle()), fromUtf8(message));
}

void TForm1::setBusy(bool busy) {
  if (busy) {
    // What a closed file dialog covered is painted again before the pass blocks the window.
    repaint();
    // Qt stacks override cursors, so each setBusy(true) needs its own setBusy(false), or the wait
    // cursor stays.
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
  // The result is checked too, because a cancelled dialog can still report a selected file.
  if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

namespace {
// What a drop carries, for the logic's drop rule.
std::optional<std::string> droppedFile(const QMimeData* mime) {
  if (!mime || !mime->hasUrls()) return {};
  std::vector<FormLogic::DroppedItem> items;
  // Every URL is handed on, also one that is not a local file, which comes with an empty path and
  // false. The rule thus judges the whole drop.
  for (const QUrl& url : mime->urls())
    items.push_back({utf8(url.toLocalFile()), url.isLocalFile()});
  return FormLogic::droppableFile(items);
}
}  // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  // Left unaccepted, a drag gets no drop event; the same test runs again on the drop, which brings
  // its own data.
  if (droppedFile(event->mimeData())) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const std::optional<std::string> path = droppedFile(event->mimeData());
  if (!path) return;
  event->acceptProposedAction();
  logic_.convertFile(*path);
}

void TForm1::convertAtStart(const std::vector<std::string>& arguments) {
  if (const auto path = FormLogic::fileToOpenAtStart(arguments)) logic_.convertFile(*path);
}

ControlId TForm1::focusedControl() {
  const QWidget* focused = QApplication::focusWidget();
  // A dialog of this window is a window of its own, and isAncestorOf() looks only within one
  // window, so focus in a dialog counts as none.
  if (!focused || !isAncestorOf(focused)) return ControlId::None;
  const std::string name = utf8(focused->objectName());
  for (const ControlDescription& described : WindowDescription::mainWindow().controls)
    if (described.name == name) return described.id;
  return ControlId::None;
}

void TForm1::focusControl(ControlId id) {
  control(id)->setFocus(Qt::OtherFocusReason);
  // The focus always shows its ring, as the Win32 window's does, not only after the first key.
  setAttribute(Qt::WA_KeyboardFocusChange);
}

void TForm1::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // A frame larger than the window itself shows that the window manager has added its borders. The
  // flag is set before placing, since move() can bring this event again, and it keeps later moves
  // by the user from being undone.
  if (!placedWithFrame_ && isVisible() && frameGeometry().size() != size()) {
    placedWithFrame_ = true;
    placeAsDesigned();
  }
}

void TForm1::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange) {
    // The same event reports gaining and losing activation, so the window's state tells which it
    // was.
    if (isActiveWindow()) {
      logic_.windowActivated();
    } else {
      logic_.windowDeactivated();
    }
  }
  QWidget::changeEvent(event);
}

}  // namespace brontel::qt
