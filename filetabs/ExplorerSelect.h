#pragma once
// Explorer's command line for opening a file's folder with the file selected.
#include <string>

namespace explorer_select {

// "/Select, " followed by the full name in double quotes. FALSE (and nothing set) for a name
// holding a double quote: it would end the quoted text early and let the rest of the name
// pass as further switches. No real file name holds one.
bool MakeParameters(const std::string& fullName, std::string* parameters);

}  // namespace explorer_select
