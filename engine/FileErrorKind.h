#pragma once

namespace brontel {

// What failed with a file: the one list of kinds that FileError carries and Messages words.
enum class FileErrorKind { Open, Create, Read, Write, NothingToSave };

}  // namespace brontel
