/*
 * Both functions answer False whatever they are given and leave the strings passed in unchanged.
 */
#include "shell/Util_excel.h"

namespace Util {

basic::Boolean LinkExcelSheet(const std::string&, const std::string&, std::string&,
                              std::string&) {
    return basic::False;
}

basic::Boolean CheckExcelLink(wb::Database&, const std::string&, const std::string&) {
    return basic::False;
}

} // namespace Util
