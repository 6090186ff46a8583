/*
 * Presents the hand-drawn listing to assistive tools in two ways: as a list whose children are the
 * lines in view, and as a table of one column with a row for every line. Children count from the
 * first visible line, rows from the start of the listing. Both end in line(), which makes a
 * ListingLine on demand and keeps its id in lines_ under the absolute line number. Items store
 * only that number and read the view when asked, so scrolling needs no update here.
 */
#include "ListingAccessible.h"

#include <algorithm>

#include "FormLogic.h"
#include "ListingView.h"

namespace brontel::qt {

namespace {

// One line of the listing as a list item and a cell of its one column: it reads the view each
// time it is asked.
class ListingLine : public QAccessibleInterface, public QAccessibleTableCellInterface {
 public:
  ListingLine(ListingView* view, int line) : view_(view), line_(line) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    // The result travels as void*, so it must already point at the table-cell base; with two base
    // classes, that address differs from the object's own.
    return type == QAccessible::TableCellInterface
               ? static_cast<QAccessibleTableCellInterface*>(this)
               : nullptr;
  }

  // An item can outlive what it describes: the QPointer turns null when the view is destroyed, and
  // the line number may lie past the end once the listing is shorter.
  bool isValid() const override { return view_ && line_ < view_->lineCount(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return view_ ? QAccessible::queryAccessibleInterface(view_) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text kind) const override {
    return view_ && kind == QAccessible::Name ? view_->lineText(line_) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!view_) return {};
    // The line's rectangle is relative to the viewport, while accessibility tools expect screen
    // coordinates.
    const QRect local = view_->lineRect(line_);
    return {view_->viewport()->mapToGlobal(local.topLeft()), local.size()};
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!view_) return state;
    state.selectable = true;
    state.focusable = true;
    state.multiSelectable = true;
    state.extSelectable = true;
    state.selected = isSelected();
    state.focused = view_->hasFocus() && view_->focusLine() == line_;
    const int first = view_->firstVisibleLine();
    state.invisible = line_ < first || line_ >= first + view_->visibleLineCount();
    return state;
  }

  bool isSelected() const override {
    return view_ && view_->selection().contains(static_cast<std::size_t>(line_));
  }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return 0; }
  int rowIndex() const override { return line_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

  int line() const noexcept { return line_; }

 private:
  QPointer<ListingView> view_;
  int line_;
};

// Items enough for many screens of lines; past it the cache starts again.
constexpr std::size_t kKeptLines = 4096;

}  // namespace

ListingAccessible::ListingAccessible(ListingView* view)
    : QAccessibleWidget(view, QAccessible::List) {}

ListingAccessible::~ListingAccessible() {
  // Registration put the items into Qt's own cache, which would keep them after the listing is
  // gone. Deleting by id removes the entry and the object.
  for (const auto& [line, id] : lines_) QAccessible::deleteAccessibleInterface(id);
}

// The cast holds because the constructor takes nothing but a ListingView.
ListingView* ListingAccessible::view() const { return static_cast<ListingView*>(widget()); }

int ListingAccessible::childCount() const { return view()->visibleLineCount(); }

void* ListingAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface* ListingAccessible::line(int index) const {
  if (const auto kept = lines_.find(index); kept != lines_.end())
    return QAccessible::accessibleInterface(kept->second);
  if (lines_.size() >= kKeptLines) {
    // All items are dropped together and their ids forgotten, so a line asked for again later gets
    // a new item.
    for (const auto& [old, id] : lines_) QAccessible::deleteAccessibleInterface(id);
    lines_.clear();
  }
  auto* item = new ListingLine(view(), index);
  // Registering hands the item over to Qt; what stays here is the id that finds or deletes it.
  lines_[index] = QAccessible::registerAccessibleInterface(item);
  return item;
}

QAccessibleInterface* ListingAccessible::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return line(view()->firstVisibleLine() + index);
}

int ListingAccessible::indexOfChild(const QAccessibleInterface* child) const {
  // The cast gives null for a null pointer or an item of another kind, and both answer -1.
  const auto* item = dynamic_cast<const ListingLine*>(child);
  if (!item) return -1;
  const int index = item->line() - view()->firstVisibleLine();
  return index >= 0 && index < childCount() ? index : -1;
}

QAccessibleInterface* ListingAccessible::childAt(int x, int y) const {
  const QPoint local = view()->viewport()->mapFromGlobal(QPoint(x, y));
  // This check must come before the division, which rounds toward zero and would count a point
  // just above the viewport as the first line.
  if (!view()->viewport()->rect().contains(local)) return nullptr;
  // At 13 pixels a line, a point 30 pixels down falls on child 2. Below the last line in view,
  // child() returns null.
  return child(local.y() / WindowDescription::kItemHeight);
}

int ListingAccessible::rowCount() const { return view()->lineCount(); }

QAccessibleInterface* ListingAccessible::cellAt(int row, int column) const {
  if (row < 0 || row >= rowCount() || column != 0) return nullptr;
  return line(row);
}

int ListingAccessible::selectedRowCount() const {
  // This counts the whole selection, while selectedRows() lists no more than kCopyLimit of it.
  return static_cast<int>(view()->selection().range().size());
}

QList<int> ListingAccessible::selectedRows() const {
  const LineRange run = view()->selection().range();
  // The limit bounds the list that is built when a very long listing is selected as a whole.
  const std::size_t told = std::min(run.size(), FormLogic::kCopyLimit);
  QList<int> rows;
  rows.reserve(static_cast<qsizetype>(told));
  for (std::size_t i = 0; i < told; ++i) rows.push_back(static_cast<int>(run.first + i));
  return rows;
}

bool ListingAccessible::isRowSelected(int row) const {
  // The sign is tested before the cast, which would turn -1 into the largest std::size_t.
  return row >= 0 && view()->selection().contains(static_cast<std::size_t>(row));
}

QList<QAccessibleInterface*> ListingAccessible::selectedCells() const {
  QList<QAccessibleInterface*> cells;
  const int first = view()->firstVisibleLine();
  // Only the lines in view are searched, so a large selection does not create an item for each of
  // its lines.
  for (int index = first; index < first + childCount(); ++index)
    if (isRowSelected(index)) cells.push_back(line(index));
  return cells;
}

}  // namespace brontel::qt
