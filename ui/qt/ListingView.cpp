/*
 * Draws the lines of a listing that lives elsewhere in rows of fixed height and keeps a selection
 * over them. The vertical scroll bar's value is the index of the first line shown, so painting,
 * hit testing and the accessibility events all count from it. Mouse and arrow keys end in
 * select(), which moves the selection, scrolls and repaints; the menu and Ctrl letters emit
 * command() instead. When the listing's lines change, reload() must run, since the line width is
 * worked out only there.
 */
#include "ListingView.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>
#include <limits>

#include "Utf8Text.h"

namespace brontel::qt {

// The listing is kept by reference and must outlive the view. rowWidth_ is measured once, from a
// row of zeros, so that contentWidth() need not measure the byte rows one by one.
ListingView::ListingView(const Listing& listing, QWidget* parent)
    : QAbstractScrollArea(parent),
      listing_(listing),
      rowWidth_(fontMetrics().horizontalAdvance(
          QString(static_cast<qsizetype>(WindowDescription::kListingRowChars), '0'))) {
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  // Scrolling changes which lines a screen reader sees.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { tellLinesChanged(); });
}

void ListingView::tellLinesChanged() {
  // Without a screen reader no event is built, so scrolling costs nothing extra.
  if (!QAccessible::isActive()) return;
  QAccessibleEvent event(this, QAccessible::ObjectReorder);
  QAccessible::updateAccessibility(&event);
}

int ListingView::lineCount() const {
  // Scroll bars and accessible children count in int, so a larger listing is cut off at the
  // largest int.
  return static_cast<int>(std::min<std::size_t>(listing_.size(), std::numeric_limits<int>::max()));
}

int ListingView::visibleLines() const {
  // Only whole rows count: with rows of 16 pixels, a viewport of 100 shows 6. At least 1, so that
  // the page keys still move in a viewport lower than a row.
  return std::max(1, viewport()->height() / WindowDescription::kItemHeight);
}

int ListingView::contentWidth() const {
  // The head and the tail are a few dozen lines; every row is a full byte row at most.
  int widest = 0;
  auto measure = [&](std::size_t index) {
    const std::string_view text = listing_.line(index);
    widest = std::max(widest, fontMetrics().horizontalAdvance(utf8Text(text)));
  };
  const std::size_t head = listing_.head().size(), rows = listing_.rowCount();
  for (std::size_t i = 0; i < head; ++i) measure(i);
  if (rows > 0) widest = std::max(widest, rowWidth_);
  for (std::size_t i = head + rows; i < listing_.size(); ++i) measure(i);
  // The 8 pixels are padding: the text is drawn 2 from the left, which leaves 6 on the right.
  return widest == 0 ? 0 : widest + 8;
}

void ListingView::reload() {
  // The old line numbers mean nothing in the new listing, so the selection goes first. The width
  // must be known before updateScrollBars() uses it.
  selection_.clear();
  lineWidth_ = contentWidth();
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  updateScrollBars();
  viewport()->update();
  // Told here as well as by the scroll bar, which signals nothing when it was at the top already.
  tellLinesChanged();
}

void ListingView::updateScrollBars() {
  // The highest value puts the last line at the bottom: 100 lines with 20 in view give 0 to 80.
  verticalScrollBar()->setRange(0, std::max(0, lineCount() - visibleLines()));
  verticalScrollBar()->setPageStep(visibleLines());
  horizontalScrollBar()->setRange(0, std::max(0, lineWidth_ - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
}

void ListingView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateScrollBars();
}

void ListingView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const int first = verticalScrollBar()->value();
  // One line more than fits whole, for the row cut off at the lower edge.
  const int last = std::min(lineCount(), first + visibleLines() + 1);
  const int left = 2 - horizontalScrollBar()->value();
  for (int line = first; line < last; ++line) {
    const QRect row(0, (line - first) * WindowDescription::kItemHeight, viewport()->width(),
                    WindowDescription::kItemHeight);
    const bool selected = selection_.contains(static_cast<std::size_t>(line));
    if (selected) painter.fillRect(row, palette().highlight());
    painter.setPen(selected ? palette().highlightedText().color() : palette().text().color());
    painter.drawText(row.adjusted(left, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, lineText(line));
  }
  // The focus shows on the current line, and on the first row where there is none or no line.
  if (hasFocus()) {
    const int line = std::max(focusLine(), first);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = QRect(0, (line - first) * WindowDescription::kItemHeight, viewport()->width(),
                       WindowDescription::kItemHeight);
    // Some styles draw the ring only with this flag, which would hide it after a mouse click.
    focus.state |= QStyle::State_KeyboardFocusChange;
    // What the ring must stand out from: the selection's colour on a selected line.
    focus.backgroundColor = selection_.contains(static_cast<std::size_t>(line))
                                ? palette().color(QPalette::Highlight)
                                : palette().color(QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

void ListingView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
  tellFocusedLine();
}

void ListingView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

int ListingView::focusLine() const {
  if (lineCount() == 0) return -1;
  const auto current = selection_.current();
  return current ? static_cast<int>(*current) : firstVisibleLine();
}

void ListingView::tellFocusedLine() {
  if (!QAccessible::isActive() || !hasFocus() || lineCount() == 0) return;
  const int line = focusLine();
  if (line < firstVisibleLine() || line >= firstVisibleLine() + visibleLineCount()) return;
  QAccessibleEvent event(this, QAccessible::Focus);
  event.setChild(line - firstVisibleLine());
  QAccessible::updateAccessibility(&event);
}

void ListingView::select(int line, bool extend) {
  if (lineCount() == 0) return;
  selection_.moveTo(line, extend, static_cast<std::size_t>(lineCount()));
  const int current = static_cast<int>(*selection_.current());
  QScrollBar* bar = verticalScrollBar();
  if (current < bar->value()) bar->setValue(current);
  if (current >= bar->value() + visibleLines()) bar->setValue(current - visibleLines() + 1);
  viewport()->update();
  tellFocusedLine();
}

void ListingView::selectAll() {
  selection_.selectAll(static_cast<std::size_t>(lineCount()));
  viewport()->update();
  // The current line stays; a screen reader hears that the selection changed, told on the line
  // it is on (or the first in view), the one event every Qt 6 bridge carries to AT-SPI.
  if (!QAccessible::isActive() || visibleLineCount() == 0) return;
  const int line = focusLine() - firstVisibleLine();
  QAccessibleEvent event(this, QAccessible::Selection);
  event.setChild(line >= 0 && line < visibleLineCount() ? line : 0);
  QAccessible::updateAccessibility(&event);
}

int ListingView::lineAt(QPoint point) const {
  // May lie past the last line, so callers must check or let select() deal with it. A point above
  // the viewport, in a drag, gives an earlier line, which makes select() scroll up.
  return verticalScrollBar()->value() + point.y() / WindowDescription::kItemHeight;
}

void ListingView::mousePressEvent(QMouseEvent* event) {
  const int line = lineAt(event->position().toPoint());
  // A click below the last line leaves the selection as it is.
  if (line >= lineCount()) return;
  if (event->button() == Qt::LeftButton) {
    select(line, event->modifiers() & Qt::ShiftModifier);
  } else if (event->button() == Qt::RightButton &&
             !selection_.contains(static_cast<std::size_t>(line))) {
    select(line, false);  // the menu acts on the line under the pointer
  }
}

void ListingView::mouseMoveEvent(QMouseEvent* event) {
  // A move event names no single button, so the held ones are asked.
  if (event->buttons() & Qt::LeftButton) select(lineAt(event->position().toPoint()), true);
}

void ListingView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  for (const MenuItem& item : WindowDescription::listingMenu()) {
    QAction* action = menu.addAction(utf8Text(item.caption));
    action->setShortcut(QKeySequence(utf8Text(item.keys)));
    action->setShortcutVisibleInContextMenu(true);
    // Without a callback every command is offered.
    action->setEnabled(!commandEnabled_ || commandEnabled_(item.command));
    const ListingCommand chosen = item.command;
    connect(action, &QAction::triggered, this, [this, chosen] { emit command(chosen); });
  }
  menu.exec(event->globalPos());
}

void ListingView::keyPressEvent(QKeyEvent* event) {
  // Qt's Control is the Command key on macOS: the platform's keys, by the one rule.
  if (event->modifiers() == Qt::ControlModifier && event->key() >= Qt::Key_A &&
      event->key() <= Qt::Key_Z) {
    // Key_C is Key_A + 2 and so becomes 'C'. A letter without a command falls through to the
    // switch below.
    if (const auto chosen = WindowDescription::listingCommandForKey(
            static_cast<char>('A' + (event->key() - Qt::Key_A))))
      return emit command(*chosen);
  }
  const bool extend = event->modifiers() & Qt::ShiftModifier;
  const int current = selection_.current() ? static_cast<int>(*selection_.current()) : -1;
  switch (event->key()) {
    case Qt::Key_Up:
      select(current - 1, extend);
      break;
    case Qt::Key_Down:
      select(current + 1, extend);
      break;
    case Qt::Key_PageUp:
      select(current - visibleLines(), extend);
      break;
    case Qt::Key_PageDown:
      select(current + visibleLines(), extend);
      break;
    case Qt::Key_Home:
      select(0, extend);
      break;
    case Qt::Key_End:
      select(lineCount() - 1, extend);
      break;
    default:
      // The base class scrolls sideways on Left and Right.
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
}

int ListingView::firstVisibleLine() const { return verticalScrollBar()->value(); }

int ListingView::visibleLineCount() const {
  // Zero rather than negative while the scroll bar still stands past the end of a listing that has
  // shrunk.
  return std::max(0, std::min(lineCount() - firstVisibleLine(), visibleLines()));
}

QString ListingView::lineText(int line) const {
  if (line < 0 || line >= lineCount()) return {};
  const std::string_view text = listing_.line(static_cast<std::size_t>(line));
  return utf8Text(text);
}

QRect ListingView::lineRect(int line) const {
  return {0, (line - firstVisibleLine()) * WindowDescription::kItemHeight, viewport()->width(),
          WindowDescription::kItemHeight};
}

}  // namespace brontel::qt
