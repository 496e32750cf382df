// The month files of a RedNotebook data folder ("YYYY-MM.txt"): a YAML mapping of
// day numbers to the day's content, whose "text" is the day's writing. This reads
// the forms those files take: flow and block mappings, plain, quoted and literal
// scalars.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace cli {
// The (day, UTF-8 text) pairs of one month file, in file order. False with
// `error` on a form it cannot read.
bool rednotebook_month(const std::string& yaml, std::vector<std::pair<int, std::string>>& days, std::string& error);
}  // namespace cli
