#include "stream/FileFailure.h"

namespace brontel {

namespace {

class RefusalCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "brontel-file"; }
  // For logs and debuggers only: people read the wording of the layer above.
  std::string message(int code) const override {
    switch (static_cast<FileRefusal>(code)) {
      case FileRefusal::NotRegular:
        return "not a regular file";
      case FileRefusal::EndedEarly:
        return "ended before its size";
    }
    return "unknown refusal";
  }
};

}  // namespace

const std::error_category& refusalCategory() noexcept {
  static const RefusalCategory category;
  return category;
}

std::error_code make_error_code(FileRefusal refusal) noexcept {
  return {static_cast<int>(refusal), refusalCategory()};
}

}  // namespace brontel
