#pragma once

#include <QAbstractListModel>
#include <QSize>

#include "Listing.h"

namespace brontel {

// The listing, which the window logic keeps, as a model for a list view: a row is made only
// when the view shows it. The logic announces every change; a pass is one reset, so a million
// lines cost no per-line signals.
class ListingModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit ListingModel(const Listing& store, QObject* parent = nullptr)
      : QAbstractListModel(parent), store_(store) {}

  // Every row reports this size, so a view with uniform item sizes asks only once.
  void setRowSize(QSize size) { rowSize_ = size; }
  void beginChange() { beginResetModel(); }
  void endChange() { endResetModel(); }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  const Listing& store_;
  QSize rowSize_{0, 13};
};

}  // namespace brontel
