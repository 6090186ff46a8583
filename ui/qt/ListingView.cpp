#include "ListingView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <limits>

#include "WindowDescription.h"

namespace brontel::qt {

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
}

int ListingView::lineCount() const {
  return static_cast<int>(std::min<std::size_t>(listing_.size(), std::numeric_limits<int>::max()));
}

int ListingView::visibleLines() const {
  return std::max(1, viewport()->height() / WindowDescription::kItemHeight);
}

int ListingView::contentWidth() const {
  // The head and the tail are a few dozen lines; every row is a full byte row at most.
  int widest = 0;
  auto measure = [&](std::size_t index) {
    const std::string_view text = listing_.line(index);
    widest = std::max(widest, fontMetrics().horizontalAdvance(QString::fromUtf8(
                                  text.data(), static_cast<qsizetype>(text.size()))));
  };
  const std::size_t head = listing_.head().size(), rows = listing_.rowCount();
  for (std::size_t i = 0; i < head; ++i) measure(i);
  if (rows > 0) widest = std::max(widest, rowWidth_);
  for (std::size_t i = head + rows; i < listing_.size(); ++i) measure(i);
  return widest == 0 ? 0 : widest + 8;
}

void ListingView::reload() {
  current_ = -1;
  lineWidth_ = contentWidth();
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  updateScrollBars();
  viewport()->update();
}

void ListingView::updateScrollBars() {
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
  const int last = std::min(lineCount(), first + visibleLines() + 1);
  const int left = 2 - horizontalScrollBar()->value();
  for (int line = first; line < last; ++line) {
    const QRect row(0, (line - first) * WindowDescription::kItemHeight, viewport()->width(),
                    WindowDescription::kItemHeight);
    const bool selected = line == current_;
    if (selected) painter.fillRect(row, palette().highlight());
    painter.setPen(selected ? palette().highlightedText().color() : palette().text().color());
    const std::string_view text = listing_.line(static_cast<std::size_t>(line));
    painter.drawText(row.adjusted(left, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  }
}

void ListingView::select(int line) {
  if (lineCount() == 0) return;
  current_ = std::clamp(line, 0, lineCount() - 1);
  QScrollBar* bar = verticalScrollBar();
  if (current_ < bar->value()) bar->setValue(current_);
  if (current_ >= bar->value() + visibleLines()) bar->setValue(current_ - visibleLines() + 1);
  viewport()->update();
}

void ListingView::mousePressEvent(QMouseEvent* event) {
  const int line = verticalScrollBar()->value() +
                   event->position().toPoint().y() / WindowDescription::kItemHeight;
  if (line < lineCount()) select(line);
}

void ListingView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up:
      select(current_ - 1);
      break;
    case Qt::Key_Down:
      select(current_ + 1);
      break;
    case Qt::Key_PageUp:
      select(current_ - visibleLines());
      break;
    case Qt::Key_PageDown:
      select(current_ + visibleLines());
      break;
    case Qt::Key_Home:
      select(0);
      break;
    case Qt::Key_End:
      select(lineCount() - 1);
      break;
    default:
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
}

}  // namespace brontel::qt
