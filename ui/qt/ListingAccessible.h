#pragma once

#include <QAccessibleWidget>
#include <QPointer>
#include <map>

namespace brontel::qt {

class ListingView;

// What a screen reader sees of the listing: a list named after its group, whose children are
// the lines in view, each a list item with its text, place and selection. As a one-column table,
// as Qt's own list views are, it tells every line by number and the selected run, which is how
// Qt's AT-SPI bridge carries a list's selection. The lines are made when asked for, as the view
// draws them, so a listing of millions of lines costs nothing here.
class ListingAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit ListingAccessible(ListingView* view);
  ~ListingAccessible() override;

  void* interface_cast(QAccessible::InterfaceType type) override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;

  // The table: a row a line, one column.
  int rowCount() const override;
  int columnCount() const override { return 1; }
  QAccessibleInterface* cellAt(int row, int column) const override;
  int selectedRowCount() const override;
  // The selected run, at most as many lines as the window copies at once; the count is whole.
  QList<int> selectedRows() const override;
  bool isRowSelected(int row) const override;
  int selectedCellCount() const override { return selectedRowCount(); }
  // The selected lines among those in view: every selected line would be millions of objects.
  QList<QAccessibleInterface*> selectedCells() const override;
  int selectedColumnCount() const override { return 0; }
  QList<int> selectedColumns() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QString columnDescription(int) const override { return {}; }
  QString rowDescription(int) const override { return {}; }
  // The selection is made with the keyboard and the mouse, as the window logic follows it.
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

 private:
  ListingView* view() const;
  // The item of one line, made once and kept while few are kept.
  QAccessibleInterface* line(int index) const;

  // The items handed out, by line. Each reads its line when asked, so none goes stale; they
  // are dropped once many gather.
  mutable std::map<int, QAccessible::Id> lines_;
};

}  // namespace brontel::qt
