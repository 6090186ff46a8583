/*
 * Serves the listing's rows to a Qt view on demand, reading a line from the store only when its
 * text is asked for.
 */
#include "ListingModel.h"

#include <limits>

namespace brontel {

int ListingModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // Qt counts rows in int, so a longer store shows just its first 2147483647 lines.
  return static_cast<int>(std::min<std::size_t>(store_.size(), std::numeric_limits<int>::max()));
}

QVariant ListingModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::SizeHintRole) return rowSize_;
  if (role != Qt::DisplayRole) return {};
  const std::string_view line = store_.line(static_cast<std::size_t>(index.row()));
  return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

}  // namespace brontel
