#include "formdata/builtin_tables.h"

#include "platform/failure.h"

const std::array<std::string_view, builtin_item_count> builtin_list = {
    // three-digit court codes
    "393", "048", "495", "492", "521", "484", "559", "534", "530", "529", "519", "487", "535",
    "536", "505", "548", "523", "525", "537", "549", "538", "493", "490", "543", "522", "546",
    "498", "503", "497", "531", "506", "496", "499", "544", "512", "500", "517", "515", "551",
    "524", "516", "491", "501", "514", "510", "486", "504", "485", "507", "502", "532", "526",
    "539", "494", "513", "540", "488", "552", "508", "528", "489", "550", "541", "518", "511",
    "533", "547", "509", "545", "520", "542", "527", "469", "470", "471", "472", "473", "474",
    "475", "476", "477", "478", "479", "480", "482", "481", "483", "057", "058", "059", "060",
    "061", "062", "063", "064", "065", "066", "067", "068", "069", "070", "564", "565", "566",
    "567", "562", "561", "644", "645", "646",
    // the two-digit codes with a leading space, with a trailing space, and bare
    " 48", " 57", " 58", " 59", " 60", " 61", " 62", " 63", " 64", " 65", " 66", " 67", " 68",
    " 69", " 70",
    "48 ", "57 ", "58 ", "59 ", "60 ", "61 ", "62 ", "63 ", "64 ", "65 ", "66 ", "67 ", "68 ",
    "69 ", "70 ",
    "48", "57", "58", "59", "60", "61", "62", "63", "64", "65", "66", "67", "68", "69", "70",
    // grid-column labels
    "PRE-TRIAL HEARING", "COURT CONF W/JUDGE", "TRIAL", "PLEA HEARING", "DISPOSITIONAL HEARING",
    "POST-TRIAL HEARING", "TOTAL A", "WAITING, CONT., DEFAULT, WITHDRAWAL", "CLIENT INTERVIEW",
    "INVESTIGATION", "RESEARCH", "NEGOTIATION", "TRAVEL", "OUT OF COURT OTHER", "TOTAL B",
};

void fill_builtin_tables(BuiltinTables& tables) {
  std::size_t next = 0;
  auto read_item = [&]() -> std::string {
    if (next >= builtin_list.size()) throw Failure{failure_code::out_of_data};
    return std::string(builtin_list[next++]);
  };
  for (int k = 1; k <= court_code_count; ++k) tables.court_codes[k] = read_item();
  for (int k = 1; k <= grid_column_count; ++k) tables.grid_labels[k] = read_item();
}
