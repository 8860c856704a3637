/*
 * Joins the switch and the quoted name; an empty name still succeeds, giving empty quotes.
 */
#include "filetabs/ExplorerSelect.h"

namespace explorer_select {

bool MakeParameters(const std::string& fullName, std::string* parameters) {
  if (fullName.find('"') != std::string::npos) return false;
  *parameters = "/Select, \"" + fullName + "\"";
  return true;
}

}  // namespace explorer_select
