/*
 * Loads one content folder, runs the five groups of rules over it into a shared report, and turns
 * that report into printed lines and an exit status.
 */
#include "flow/content_checker.h"

#include "flow/content_rules.h"
#include "flow/content_set.h"

namespace flow {

engine::ContentErrors CheckContent(const std::filesystem::path& content_folder) {
  ContentReport report;
  // Without a folder there is nothing to load, so this stands as the only error.
  if (!std::filesystem::is_directory(content_folder)) {
    report.Add(content_folder.string(), "", "", "not a folder: expected the game's content folder");
    return report.errors();
  }
  // Built before the rules run: it is given the report too, and they read its scenes.
  const ContentSet content(content_folder, report);
  CheckCatalogue(content, report);
  CheckSceneContracts(content, report);
  CheckAssets(content, report);
  CheckControls(content, report);
  CheckTutorials(content, report);
  return report.errors();
}

int RunContentCheck(const std::filesystem::path& content_folder, std::ostream& out, std::ostream& err) {
  const engine::ContentErrors errors = CheckContent(content_folder);
  for (const engine::ContentError& error : errors) err << error.ToString() << '\n';
  if (!errors.empty()) {
    err << errors.size() << (errors.size() == 1 ? " problem" : " problems") << " in " << content_folder.string() << '\n';
    return 1;
  }
  out << content_folder.string() << ": the content is sound\n";
  return 0;
}

}  // namespace flow
