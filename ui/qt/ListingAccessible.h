#pragma once

#include <QAccessibleWidget>
#include <QPointer>
#include <map>

namespace brontel::qt {

class ListingView;

// What a screen reader sees of the listing: a list named after its group, whose children are
// the lines in view, each a list item with its text, place and selection. The lines are made
// when asked for, as the view draws them, so a listing of millions of lines costs nothing here.
class ListingAccessible : public QAccessibleWidget {
 public:
  explicit ListingAccessible(ListingView* view);
  ~ListingAccessible() override;

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;

 private:
  ListingView* view() const;

  // The items handed out, by line. Each reads its line when asked, so none goes stale; they
  // are dropped once many gather.
  mutable std::map<int, QAccessible::Id> lines_;
};

}  // namespace brontel::qt
