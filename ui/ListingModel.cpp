#include "ListingModel.h"

#include <QWidget>
#include <limits>

namespace brontel {

int ListingModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return static_cast<int>(std::min<std::size_t>(store_.size(), std::numeric_limits<int>::max()));
}

QVariant ListingModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::SizeHintRole) return rowSize_;
  if (role != Qt::DisplayRole) return {};
  const std::string_view line = store_.line(static_cast<std::size_t>(index.row()));
  return QString::fromLocal8Bit(line.data(), static_cast<qsizetype>(line.size()));
}

void ListingModel::clear() {
  if (filling_) {
    store_.clear();
    return;
  }
  beginResetModel();
  store_.clear();
  endResetModel();
}

void ListingModel::append(std::string_view line) {
  if (filling_) {
    store_.append(line);
    return;
  }
  const int row = rowCount();
  beginInsertRows({}, row, row);
  store_.append(line);
  endInsertRows();
}

void ListingModel::hide() {
  if (view_) view_->hide();
  if (!filling_) beginResetModel();
  filling_ = true;
}

void ListingModel::show() {
  if (filling_) endResetModel();
  filling_ = false;
  if (view_) view_->show();
}

}  // namespace brontel
