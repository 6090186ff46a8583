/*
 * Refuses a depfile that cannot work and writes one that can, in two steps. check throws for a
 * path the rule cannot name or one that is the depfile itself, and write builds the rule's text
 * and hands the finished file to its caller. They share no state, so both need the same path
 * lists, check first.
 */
#include "Depfile.h"

#include "CliMessages.h"
#include "UsageError.h"
#include "os/FileIdentity.h"
#include "rules/DepFile.h"
#include "rules/PathRules.h"

namespace brontel {

void Depfile::check(const std::string& depfile, const std::vector<std::string>& targets,
                    const std::vector<std::string>& prerequisites) {
  namespace Use = CliMessages::Usage;
  for (const auto* paths : {&targets, &prerequisites})
    for (const std::string& path : *paths)
      if (!DepFile::canName(path))
        throw UsageError(CliMessages::usage(Use::DepfileCannotName, path));
  ReplacingFile::checkName(depfile);
  const PathRules rules = PathRules::native();
  const auto identity = FileIdentity::ofPath(depfile);
  for (const auto* paths : {&targets, &prerequisites}) {
    for (const std::string& path : *paths) {
      const bool sameName = rules.comparedName(path) == rules.comparedName(depfile);
      // Targets are compared as well as inputs. Where the depfile has no identity, only the names
      // decide, so two missing identities never count as a match.
      if (sameName || (identity && identity == FileIdentity::ofPath(path)))
        throw UsageError(CliMessages::usage(Use::SameFile, depfile, path));
    }
  }
}

std::unique_ptr<ReplacingFile> Depfile::write(const std::string& depfile,
                                              const std::vector<std::string>& targets,
                                              const std::vector<std::string>& prerequisites,
                                              ReplacingFile::Flush flush) {
  auto file = std::make_unique<ReplacingFile>(depfile, flush);
  const std::string text = DepFile::rule(targets, prerequisites);
  file->write(text.data(), text.size());
  file->finish();
  return file;
}

}  // namespace brontel
